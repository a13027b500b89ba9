/*
 * Runs the server program as a child process, learns its port from the first line it prints, and
 * sends each request over a fresh blocking socket. start() has to succeed first, because the other
 * requests go to m_port, which is 0 until then. The admin calls build on get(): a status other
 * than 200 turns into a warning or a failure value and never stops the test by itself.
 */
#include "demoserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QtDebug>

#ifndef VT_DEMO_SERVER_PATH
#error "VT_DEMO_SERVER_PATH must name the vt-demo-server executable"
#endif

namespace {

// Makes a value fit for one query parameter: "a&b" becomes "a%26b", so it can't end the parameter
// early.
QString enc(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

// Finds the first header of that name, whatever its case. An absent header and one without a value
// both give an empty result.
QByteArray DemoServer::Reply::header(const QByteArray &name) const {
    const QList<QByteArray> lines = headers.split('\n');
    for (QByteArray line : lines) {
        // The split at '\n' leaves a '\r' on each line; trimming takes it off.
        line = line.trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

DemoServer::DemoServer(QStringList extraArgs) : m_extraArgs(std::move(extraArgs)) {}

// Ends a server that is still within its lifetime and waits for it, so that QProcess isn't
// destroyed with a running child.
DemoServer::~DemoServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// A call while the server runs changes nothing and returns true; the new lifetime is then ignored.
bool DemoServer::start(int lifetimeSeconds) {
    if (isRunning())
        return true;
    QStringList args{QStringLiteral("--lifetime"), QString::number(lifetimeSeconds)};
#ifdef VT_DEMO_MOVIES_DIR
    if (QDir(QStringLiteral(VT_DEMO_MOVIES_DIR)).exists())
        args << QStringLiteral("--movies") << QStringLiteral(VT_DEMO_MOVIES_DIR);
#endif
    args << m_extraArgs;

    // Forgets the port of an earlier run, so a failed start can't leave requests going there.
    m_port = 0;
    // The server's complaints go to the test's own stderr.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(QStringLiteral(VT_DEMO_SERVER_PATH), args);
    if (!m_process.waitForStarted(10000)) {
        qWarning() << "DemoServer: cannot start" << VT_DEMO_SERVER_PATH << m_process.errorString();
        return false;
    }

    // These ten seconds begin once the process has started; the wait above has its own limit.
    QDeadlineTimer deadline(10000);
    // The line may arrive in pieces, so output is gathered until it holds a line end.
    QByteArray out;
    while (!deadline.hasExpired()) {
        out += m_process.readAllStandardOutput();
        const int eol = out.indexOf('\n');
        if (eol >= 0) {
            const QByteArray line = out.left(eol).trimmed();
            if (line.startsWith("LISTENING ")) {
                // Skips the ten characters of "LISTENING ": "LISTENING 40123" gives 40123. Text
                // that is no number gives 0 and ends in the warning below.
                m_port = line.mid(10).toInt();
                if (m_port > 0)
                    return true;
            }
            qWarning() << "DemoServer: unexpected output" << line;
            break;
        }
        // Looked at after the read, so a line printed just before the server ended is still found.
        if (m_process.state() == QProcess::NotRunning)
            break;
        // At least 1 ms, as the deadline may pass after the loop's own test. The result isn't
        // needed: the next round reads and checks again.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    qWarning() << "DemoServer: the server did not report a port";
    // No process is left behind after a failure, so isRunning() turns false and start() can be
    // tried again.
    m_process.kill();
    m_process.waitForFinished(5000);
    return false;
}

// The state is asked first because waitForFinished() returns false for a process that has already
// ended.
bool DemoServer::waitForExit(int msecs) {
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(msecs);
}

bool DemoServer::isRunning() const {
    return m_process.state() != QProcess::NotRunning;
}

QString DemoServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

DemoServer::Reply DemoServer::get(const QString &pathAndQuery, int timeoutMs) const {
    return get(m_port, pathAndQuery, timeoutMs);
}

// Blocks for one whole exchange without an event loop. When no connection comes about, the reply
// keeps its defaults: connected false and status 0.
DemoServer::Reply DemoServer::get(int port, const QString &pathAndQuery, int timeoutMs) {
    Reply reply;
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(timeoutMs))
        return reply;
    reply.connected = true;

    // The path goes into the request line as given, so callers encode it beforehand. With
    // "Connection: close" the server's closing marks the end of the body, and no length needs to
    // be read.
    const QByteArray request = "GET " + pathAndQuery.toUtf8() +
                               " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                               "\r\nConnection: close\r\n\r\n";
    socket.write(request);
    socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));

    // Read until the server closes the connection or time runs out.
    for (;;) {
        reply.raw += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        // What came in before the time ran out is still parsed below, so a timed-out reply can
        // carry a status and part of a body.
        if (deadline.hasExpired()) {
            reply.timedOut = true;
            break;
        }
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    reply.raw += socket.readAll();

    const int end = reply.raw.indexOf("\r\n\r\n");
    // Without a blank line everything counts as head: the status is still read and the body stays
    // empty.
    const QByteArray head = end >= 0 ? reply.raw.left(end) : reply.raw;
    const int eol = head.indexOf("\r\n");
    // "HTTP/1.1 404 Not Found" splits into four parts, of which the second is the status.
    const QList<QByteArray> statusLine = head.left(eol >= 0 ? eol : head.size()).split(' ');
    if (statusLine.size() >= 2 && statusLine[0].startsWith("HTTP/"))
        reply.status = statusLine[1].toInt();
    if (eol >= 0)
        reply.headers = head.mid(eol + 2);
    if (end >= 0)
        reply.body = reply.raw.mid(end + 4);
    return reply;
}

// reset(), setText() and setFault() drop this result, so their failure shows only as the warning.
bool DemoServer::admin(const QString &pathAndQuery) const {
    const Reply r = get(pathAndQuery);
    if (r.status != 200) {
        qWarning() << "DemoServer: admin request failed" << pathAndQuery << r.status << r.body;
        return false;
    }
    return true;
}

// A failed request gives an empty list, as no records do; the warning tells them apart.
QStringList DemoServer::adminLines(const QString &endpoint) const {
    const Reply r = get(endpoint);
    if (r.status != 200) {
        qWarning() << "DemoServer: admin request failed" << endpoint << r.status;
        return {};
    }
    // "a\nb\n" splits into "a", "b" and an empty rest, which is dropped. An empty body gives an
    // empty list in the same way.
    QStringList lines = QString::fromUtf8(r.body).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList DemoServer::actions() const {
    return adminLines(QStringLiteral("/__admin/actions"));
}

QStringList DemoServer::requests() const {
    return adminLines(QStringLiteral("/__admin/requests"));
}

// Returns -1 for a failed request or a body that is no number, so 0 really means no connections.
int DemoServer::connections() const {
    const Reply r = get(QStringLiteral("/__admin/connections"));
    bool ok = false;
    const int n = r.body.toInt(&ok);
    return r.status == 200 && ok ? n : -1;
}

void DemoServer::reset() const {
    admin(QStringLiteral("/__admin/reset"));
}

void DemoServer::setText(const QString &name, const QString &body) const {
    // Both values go in with a single arg() call, since encoded text such as "%20" can itself look
    // like a place marker to a second one.
    admin(QStringLiteral("/__admin/text?name=%1&body=%2").arg(enc(name), enc(body)));
}

void DemoServer::setFault(const QString &path, const QString &mode) const {
    admin(QStringLiteral("/__admin/fault?path=%1&mode=%2").arg(enc(path), enc(mode)));
}

// The port is chosen once; later calls return the same one.
int DemoServer::closedPort() {
    // A socket bound to a loopback port that never listens: connections to it
    // are refused, and as long as the test runs nothing else can take the
    // port (a port only probed and closed again could be taken by a test
    // running beside this one).
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port field stays 0, which lets bind() pick a free port; getsockname() then writes
        // the chosen one back in network byte order.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            if (fd >= 0)
                ::close(fd);
            return 1;  // port 1 on loopback is as good as closed
        }
        return int(ntohs(address.sin_port));  // the socket stays open until the test ends
    }();
    return port;
}
