#pragma once
// One batch of GETs on libcurl's multi interface, with no Qt: the fetch helper
// (vt-fetch) runs it, so that the window's process never loads libcurl and
// OpenSSL. The rules of a batch are those of Inet::OpenURLs (platform/inet.h).
#include <curl/curl.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fetcher {

// The most HTTP/1.1 connections a batch opens to one host at a time.
inline constexpr size_t kMaxHttp1Connections = 6;

struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
    size_t maxBody = 64 * 1024;
};

class Batches {
public:
    Batches();
    ~Batches();
    Batches(const Batches &) = delete;
    Batches &operator=(const Batches &) = delete;

    // GETs every address and hands the bodies to `take` in the order of the
    // list, each once it and all before it have arrived; false at the first
    // address that fails or whose body `take` refuses. `caFile`, when not
    // empty, is the only set of certificate authorities trusted.
    bool run(const std::vector<std::string> &addresses, const Limits &limits, const std::string &caFile,
             const std::function<bool(size_t, const std::string &)> &take);

private:
    struct MultiCleanup {
        void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
    };
    // Holds the connection cache, so consecutive batches reuse the connection.
    std::unique_ptr<CURLM, MultiCleanup> m_multi;
};

}  // namespace fetcher
