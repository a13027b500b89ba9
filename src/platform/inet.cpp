#include "platform/inet.h"

#include <curl/curl.h>

#include <string>

namespace {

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

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

Inet::Inet() {
    static CurlGlobal global;
    m_curl = curl_easy_init();
}

Inet::~Inet() {
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

std::optional<QString> Inet::OpenURL(const QString &address) {
    auto *curl = static_cast<CURL *>(m_curl);
    if (!curl)
        return std::nullopt;
    Body body;
    body.cap = maxBody;
    const QByteArray url = address.toUtf8();

    // Options are set again at every call; the handle keeps its connection cache,
    // so consecutive fetches from one server share one connection.
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "VantrelPro/3");

    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK || body.overflow)
        return std::nullopt;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400)
        return std::nullopt;
    return QString::fromUtf8(body.data.data(), static_cast<qsizetype>(body.data.size()));
}
