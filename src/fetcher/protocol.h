#pragma once
// What Inet (platform/inet) and its fetch helper (vt-fetch) say to each other
// over the socket that is the helper's standard input and output. Text lines
// end in "\n"; a length counts the bytes that follow its line.
//
//   Inet:   "batch N CONNECT_MS TOTAL_MS REDIRECTS MAX_BODY CA_LENGTH\n", the
//           certificate file's path (CA_LENGTH bytes, none for the system's),
//           then N times "LENGTH\n" and the address.
//   helper: for each body in the order of the list, "body LENGTH\n" and the
//           bytes; Inet answers "take\n" (the body was taken) or "stop\n" (it
//           was refused, which ends the batch).
//   helper: "end 1\n" when every body was taken, otherwise "end 0\n".
//
// The helper ends when its input closes.
#include <cstddef>

namespace fetcher {

// The longest address or certificate path a batch carries, and the most
// addresses in one batch.
inline constexpr size_t kMaxTextLength = 64 * 1024;
inline constexpr size_t kMaxAddresses = 1024;
// The longest line either side sends.
inline constexpr size_t kMaxLineLength = 128;

}  // namespace fetcher
