#pragma once
// HTTP(S) fetch of the publisher's small texts: each body as text, or a failure.
// A batch of addresses goes out together: as HTTP/2 streams on one connection
// when the server offers HTTP/2 over TLS, otherwise on up to six HTTP/1.1
// connections at once, each reused; the whole batch shares one time budget.
//
// The transfers run in the fetch helper, vt-fetch (fetcher/), a small program
// of its own that holds libcurl and OpenSSL: loading those libraries took the
// window's process 10 to 15 ms before main() was reached. The helper starts
// with prepare() (the program calls it first thing) or with the first batch,
// and ends with the Inet.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fetcher {
class Wire;
}

class Inet {
public:
    Inet();
    ~Inet();
    Inet(const Inet &) = delete;
    Inet &operator=(const Inet &) = delete;

    // Starts the helper now, so that it has loaded by the time a batch comes.
    void prepare();

    // GETs every address and hands the bodies, decoded as UTF-8, to `take` in the
    // order of the list, each as soon as it and all before it have arrived. A
    // fetch fails on a transport error, an HTTP status of 400 or above, a reply
    // past the time-outs or a body over the size cap. The first address that
    // fails or whose body `take` refuses ends the batch with false; nothing after
    // it reaches `take`. Over HTTP/2 a request after it may already have gone
    // out; its reply is dropped. Over HTTP/1.1 the requests go out in the order
    // of the list on up to six connections, the next one as soon as one is
    // free. The batch gets totalTimeoutMs in all; a fetch
    // still open when that runs out fails as a time-out. A helper that can't be
    // started, or that stops answering, fails the batch.
    bool OpenURLs(const QStringList &addresses, const std::function<bool(qsizetype, const QString &)> &take);

    // Trusts only the certificate authorities in `pemFile` instead of the
    // system's. For tests and benchmarks that run a publisher of their own with a
    // certificate made on the spot; the program itself never calls it.
    void trustOnly(const QString &pemFile);

    // The helper the program uses: in libexec/vantrel-pro of the program's
    // prefix, or beside the program or one level up in the build tree (tests
    // and benchmarks). Empty when there is none.
    static QString helperPath();

    // The running helper's process id, -1 when none is running. For tests that
    // end the helper themselves; the program itself never calls it.
    pid_t helperPid() const { return m_helper; }

    // Limits, settable for tests.
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
    size_t maxBody = 64 * 1024;

private:
    bool startHelper();
    // Ends the helper; one that `hung` is killed at once.
    void stopHelper(bool hung = false);

    int m_socket = -1;
    pid_t m_helper = -1;
    std::unique_ptr<fetcher::Wire> m_wire;  // reads and writes the helper's socket
    QByteArray m_caFile;
};
