#pragma once
// Blocking HTTP(S) fetch over one reused connection: the body as text, or nothing.
#include <QString>
#include <optional>

class Inet {
public:
    Inet();
    ~Inet();
    Inet(const Inet &) = delete;
    Inet &operator=(const Inet &) = delete;

    // GET; the body decoded as UTF-8. Fails on a transport error, an HTTP status of
    // 400 or above, a reply past the time-outs, or a body over the size cap.
    std::optional<QString> OpenURL(const QString &address);

    // Limits, settable for tests.
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
    size_t maxBody = 64 * 1024;

private:
    void *m_curl = nullptr;
};
