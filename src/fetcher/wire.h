#pragma once
// The two ends of the socket between Inet and its fetch helper: whole writes,
// and buffered reads of a line or of a counted run of bytes, each with an
// optional deadline. No Qt, so that the helper can use it too.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fetcher {

class Wire {
public:
    // A deadline on the steady clock, in milliseconds; kNoDeadline waits as
    // long as it takes.
    static constexpr int64_t kNoDeadline = -1;
    static int64_t nowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Reads from `readFd` and writes to `writeFd` (both ends of a socket).
    explicit Wire(int readFd = -1, int writeFd = -1) : m_readFd(readFd), m_writeFd(writeFd) {}

    // All of `data`, or false. A closed peer is an error, not a signal.
    bool send(std::string_view data) const {
        while (!data.empty()) {
            const ssize_t n = ::send(m_writeFd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data.remove_prefix(size_t(n));
        }
        return true;
    }

    // Up to and without the next "\n"; false for a line over `longest` bytes.
    bool line(std::string &out, size_t longest, int64_t deadlineMs = kNoDeadline) {
        for (;;) {
            const size_t nl = m_input.find('\n');
            if (nl != std::string::npos && nl <= longest) {
                out = m_input.substr(0, nl);
                m_input.erase(0, nl + 1);
                return true;
            }
            if (nl != std::string::npos || m_input.size() > longest || !fill(deadlineMs))
                return false;
        }
    }

    bool bytes(size_t n, std::string &out, int64_t deadlineMs = kNoDeadline) {
        while (m_input.size() < n)
            if (!fill(deadlineMs))
                return false;
        out = m_input.substr(0, n);
        m_input.erase(0, n);
        return true;
    }

    // Forgets what was read and not yet used (a fresh peer).
    void clear() { m_input.clear(); }

private:
    bool fill(int64_t deadlineMs) {
        for (;;) {
            int timeout = -1;
            if (deadlineMs != kNoDeadline) {
                const int64_t left = deadlineMs - nowMs();
                if (left <= 0)
                    return false;
                timeout = int(std::min<int64_t>(left, 1000));
            }
            pollfd p{m_readFd, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout);
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            char chunk[16384];
            const ssize_t n = ::read(m_readFd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_input.append(chunk, size_t(n));
            return true;
        }
    }

    int m_readFd;
    int m_writeFd;
    std::string m_input;  // read, not yet used
};

}  // namespace fetcher
