/*
 * Runs a Node script as a child process that serves on the loopback address, and reads back what
 * it was asked. start() makes a certificate when the protocol needs TLS, launches node and takes
 * the port from the script's first output line; port() and baseUrl() mean something only once it
 * has returned true. The script's request log lies in the same temporary folder as the
 * certificate. connections() and requests() read that log anew at each call, so a later call can
 * see more.
 */
#include "nodepublisher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QtDebug>

#ifndef VT_NODE_PUBLISHER_JS
#error "VT_NODE_PUBLISHER_JS must name nodepublisher.js"
#endif

NodePublisher::NodePublisher(Protocol protocol, QStringList extraArgs)
    : m_protocol(protocol), m_extraArgs(std::move(extraArgs)) {}

NodePublisher::~NodePublisher() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString NodePublisher::caFile() const {
    return m_protocol == Protocol::Http1 ? QString() : m_dir.filePath(QStringLiteral("cert.pem"));
}

QString NodePublisher::baseUrl() const {
    const char *scheme = m_protocol == Protocol::Http1 ? "http" : "https";
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(m_port);
}

bool NodePublisher::start(int lifetimeSeconds) {
    if (!m_dir.isValid())
        return false;
    QStringList args{QStringLiteral(VT_NODE_PUBLISHER_JS), QStringLiteral("--lifetime"),
                     QString::number(lifetimeSeconds), QStringLiteral("--log"),
                     m_dir.filePath(QStringLiteral("requests.log"))};
    switch (m_protocol) {
        case Protocol::Http2:
            args << QStringLiteral("--proto") << QStringLiteral("h2");
            break;
        case Protocol::Https1:
            args << QStringLiteral("--proto") << QStringLiteral("https1");
            break;
        case Protocol::Http1:
            args << QStringLiteral("--proto") << QStringLiteral("http1");
            break;
    }
    if (m_protocol != Protocol::Http1) {
        // A self-signed certificate for the loopback address, good for a day.
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", key, "-out", caFile(), "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1"});
        // waitForFinished() is false also when openssl could not be started, so a missing tool
        // ends here too. With the channels merged, readAll() carries what openssl wrote to its
        // error output.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0) {
            qWarning() << "NodePublisher: openssl could not make a certificate" << openssl.readAll();
            return false;
        }
        args << QStringLiteral("--cert") << caFile() << QStringLiteral("--key") << key;
    }
    args << m_extraArgs;

    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    if (node.isEmpty()) {
        qWarning() << "NodePublisher: no node on PATH";
        return false;
    }
    // The script's error output goes straight to the test's own, which leaves standard output for
    // the port line alone.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(node, args);
    if (!m_process.waitForStarted(10000)) {
        qWarning() << "NodePublisher: cannot start" << node << m_process.errorString();
        return false;
    }
    // One deadline covers the whole wait, so output that trickles in can't prolong it.
    QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        out += m_process.readAllStandardOutput();
        // The line may come in pieces; out gathers them until the newline is there.
        const int eol = out.indexOf('\n');
        if (eol >= 0) {
            const QByteArray line = out.left(eol).trimmed();
            // "LISTENING 40123" gives 40123, the prefix being 10 characters long. toInt() gives 0
            // for anything but a number, which the check below turns down.
            if (line.startsWith("LISTENING "))
                m_port = line.mid(10).toInt();
            if (m_port > 0)
                return true;
            qWarning() << "NodePublisher: unexpected output" << line;
            break;
        }
        // At least 1 ms, because a negative timeout would make QProcess wait without limit.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    qWarning() << "NodePublisher: the publisher did not report a port";
    m_process.kill();
    m_process.waitForFinished(5000);
    return false;
}

// Empty when the log can't be opened, which callers can't tell from a publisher that had no
// requests.
QStringList NodePublisher::logLines() const {
    QFile file(m_dir.filePath(QStringLiteral("requests.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}

// Groups the log by connection number. The map sorts by that number, so the result is in order of
// arrival as long as the numbers rise with each new connection. The lines "request 1 h2 1 /a" and
// "request 1 h2 2 /b" make one entry with 2 requests and 2 at once.
QList<NodePublisher::Connection> NodePublisher::connections() const {
    // "request <connection> <protocol> <open at once> <path>"
    QMap<int, Connection> byId;
    for (const QString &line : logLines()) {
        const QStringList f = line.split(u' ');
        if (f.size() < 5 || f[0] != u"request")
            continue;
        Connection &c = byId[f[1].toInt()];
        c.protocol = f[2];
        c.requests += 1;
        c.mostAtOnce = qMax(c.mostAtOnce, f[3].toInt());
    }
    return byId.values();
}

QStringList NodePublisher::requests() const {
    QStringList paths;
    for (const QString &line : logLines()) {
        const QStringList f = line.split(u' ');
        // The path is everything from the fifth field on, joined again, so a path with a space in
        // it stays whole.
        if (f.size() >= 5 && f[0] == u"request")
            paths << f.mid(4).join(u' ');
    }
    return paths;
}
