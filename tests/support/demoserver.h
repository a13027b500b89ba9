// Starts the demo server (tools/demo-server) on 127.0.0.1 for one test and
// talks to its admin endpoints. The server stops by itself after its
// lifetime, so a crashed test leaves nothing running for long.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class DemoServer {
public:
    // One blocking HTTP exchange, as seen on the wire.
    struct Reply {
        bool connected = false;  // the TCP connection was accepted
        bool timedOut = false;   // the connection was still open when time ran out
        int status = 0;          // 0 when no status line arrived
        QByteArray headers;      // the header block, without the blank line
        QByteArray body;
        QByteArray raw;  // every byte received
        QByteArray header(const QByteArray &name) const;
    };

    explicit DemoServer(QStringList extraArgs = {});
    ~DemoServer();
    DemoServer(const DemoServer &) = delete;
    DemoServer &operator=(const DemoServer &) = delete;

    // Launches the server and waits up to 10 s until it listens.
    bool start(int lifetimeSeconds = 300);
    // Waits until the server has exited by itself.
    bool waitForExit(int msecs);
    bool isRunning() const;

    int port() const { return m_port; }
    QString baseUrl() const;  // http://127.0.0.1:<port>
    QString url(const QString &pathAndQuery) const { return baseUrl() + pathAndQuery; }

    QStringList actions() const;   // "addfriend 100001", in order
    int connections() const;       // distinct connections that asked for /texts/, -1 on error
    QStringList requests() const;  // path and query of every non-admin request, in order
    void reset() const;            // clears the three records above
    void setText(const QString &name, const QString &body) const;
    void setFault(const QString &path, const QString &mode) const;  // mode "clear" removes

    // GET `pathAndQuery` from this server with "Connection: close".
    Reply get(const QString &pathAndQuery, int timeoutMs = 5000) const;
    static Reply get(int port, const QString &pathAndQuery, int timeoutMs = 5000);

    // A loopback port on which nothing listens (for refused connections).
    static int closedPort();

private:
    QStringList adminLines(const QString &endpoint) const;
    bool admin(const QString &pathAndQuery) const;

    QStringList m_extraArgs;
    QProcess m_process;
    int m_port = 0;
};
