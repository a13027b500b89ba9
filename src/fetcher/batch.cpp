#include "fetcher/batch.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct EasyCleanup {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

struct Body {
    std::string data;
    size_t cap = 0;
    bool overflow = false;
};

size_t collect(char *ptr, size_t size, size_t nmemb, void *userdata) {
    auto *body = static_cast<Body *>(userdata);
    const size_t n = size * nmemb;
    if (body->data.size() + n > body->cap) {
        body->overflow = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    body->data.append(ptr, n);
    return n;
}

// One address of a batch.
struct Transfer {
    Easy easy;
    std::string url;
    Body body;
    bool added = false;  // still in the multi handle
    bool done = false;
};

// Whether the transfer's TLS connection agreed on HTTP/2 (ALPN "h2"); nothing
// while the handshake is still under way.
std::optional<bool> agreedOnHttp2(CURL *curl) {
    curl_off_t handshakeDone = 0;
    if (curl_easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &handshakeDone) != CURLE_OK || handshakeDone <= 0)
        return std::nullopt;
    curl_tlssessioninfo *tls = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &tls) != CURLE_OK || !tls ||
        tls->backend != CURLSSLBACKEND_OPENSSL || !tls->internals)
        return false;
    const unsigned char *protocol = nullptr;
    unsigned int length = 0;
    SSL_get0_alpn_selected(static_cast<const SSL *>(tls->internals), &protocol, &length);
    return length == 2 && std::memcmp(protocol, "h2", 2) == 0;
}

bool startsWithHttps(const std::string &address) {
    static constexpr char scheme[] = "https:";
    if (address.size() < sizeof scheme - 1)
        return false;
    for (size_t i = 0; i < sizeof scheme - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    return true;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

namespace fetcher {

Batches::Batches() {
    static CurlGlobal global;
    m_multi.reset(curl_multi_init());
    if (m_multi) {
        // HTTP/2 streams share one connection to the publisher; over HTTP/1.1
        // the requests go out on up to six connections at once, as browsers
        // open them, each reused request after request.
        curl_multi_setopt(m_multi.get(), CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
        curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, long(kMaxHttp1Connections));
    }
}

Batches::~Batches() = default;

bool Batches::run(const std::vector<std::string> &addresses, const Limits &limits, const std::string &caFile,
                  const std::function<bool(size_t, const std::string &)> &take) {
    CURLM *multi = m_multi.get();
    if (!multi)
        return false;
    if (addresses.empty())
        return true;
    const long connectTimeoutMs = limits.connectTimeoutMs, totalTimeoutMs = limits.totalTimeoutMs,
               maxRedirects = limits.maxRedirects;
    const size_t maxBody = limits.maxBody;
    const Clock::time_point deadline = Clock::now() + milliseconds(totalTimeoutMs);
    const size_t count = size_t(addresses.size());
    std::vector<Transfer> transfers(count);
    size_t firstFailure = count;  // index of the first address that failed
    size_t started = 0;           // transfers handed to the multi handle so far
    size_t finished = 0;          // transfers that have ended, in any order
    size_t taken = 0;             // bodies handed to `take` so far

    // Leaves the multi handle, ending the transfer if it is still under way.
    auto detach = [multi](Transfer &t) {
        if (t.added)
            curl_multi_remove_handle(multi, t.easy.get());
        t.added = false;
    };
    auto fail = [&](size_t i) {
        if (i >= firstFailure)
            return;
        firstFailure = i;
        // Nothing after the failure is used: stop what is still under way.
        for (size_t j = i + 1; j < count; ++j)
            detach(transfers[j]);
    };
    auto startNext = [&](bool joinStreams) {
        const size_t i = started++;
        Transfer &t = transfers[i];
        t.easy.reset(curl_easy_init());
        t.url = addresses[i];
        t.body.cap = maxBody;
        CURL *curl = t.easy.get();
        if (!curl) {
            fail(i);
            return;
        }
        curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectTimeoutMs, totalTimeoutMs));
        // The batch's deadline below is the real limit; this one is a backstop.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        // Join the one HTTP/2 connection rather than open another.
        curl_easy_setopt(curl, CURLOPT_PIPEWAIT, joinStreams ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "VantrelPro/3");
        if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
            fail(i);
            return;
        }
        t.added = true;
    };

    // Hands over the bodies that are next in turn.
    auto deliver = [&] {
        while (taken < firstFailure && transfers[taken].done) {
            if (!take(taken, transfers[taken].body.data))
                fail(taken);
            else
                ++taken;
        }
    };

    // Over HTTPS the first request goes alone. Once its connection is known to
    // speak HTTP/2 the others join it at once as streams; otherwise (and at
    // once over plain HTTP) they go out in the order of the list, as many at a
    // time as there are connections, and each that ends lets the next one out.
    // A request is handed to libcurl only when a connection is free for it:
    // libcurl's own queue for busy connections keeps no order.
    enum class Mode { Unknown, Together, Parallel };
    Mode mode = startsWithHttps(addresses.front()) ? Mode::Unknown : Mode::Parallel;
    startNext(mode == Mode::Unknown);
    while (taken < firstFailure) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            fail(taken);
            break;
        }
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(transfers.begin(), transfers.end(),
                                   [msg](const Transfer &t) { return t.easy.get() == msg->easy_handle; });
            if (it == transfers.end())
                continue;
            long status = 0;
            curl_easy_getinfo(it->easy.get(), CURLINFO_RESPONSE_CODE, &status);
            it->done = true;
            ++finished;
            if (msg->data.result != CURLE_OK || it->body.overflow || status >= 400)
                fail(size_t(it - transfers.begin()));
        }
        deliver();
        if (taken >= firstFailure)
            break;

        if (mode == Mode::Unknown) {
            const Transfer &first = transfers.front();
            if (first.done)
                mode = Mode::Parallel;
            else if (std::optional<bool> h2 = agreedOnHttp2(first.easy.get()))
                mode = *h2 ? Mode::Together : Mode::Parallel;
        }
        const size_t before = started;
        if (mode == Mode::Together) {
            while (started < firstFailure)
                startNext(true);
        } else if (mode == Mode::Parallel) {
            while (started < firstFailure && started - finished < kMaxHttp1Connections)
                startNext(false);
        }
        if (started != before)
            continue;  // let the new requests go out before waiting

        const auto remaining = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            // The budget is spent: the first fetch still open fails as a time-out.
            fail(taken);
            break;
        }
        curl_multi_poll(multi, nullptr, 0, int(std::min<long long>(remaining, 1000)), nullptr);
    }
    for (Transfer &t : transfers)
        detach(t);

    return firstFailure == count;
}

}  // namespace fetcher
