// The access code never leaves the machine: the code and the texts that read
// as it (blanks around it, other letter case), typed into either address box
// with real keys, produce no request and no host name lookup. The engine sends
// every request for a host other than 127.0.0.1 to the test's own proxy, which
// records the host asked for, so a navigation (and with it a lookup) would be
// seen there.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/launch.h"
#include "endtoendtest.h"
#include "person.h"
#include "platform/browserprofile.h"

namespace {

// A listening socket on 127.0.0.1, made before the engine starts so that its
// port can go into the engine's flags.
int listenOnLoopback(quint16 *port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 64) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return -1;
    *port = ntohs(addr.sin_port);
    return fd;
}
int proxyFd = -1;

// Records the host of every request: "GET http://host/..." and "CONNECT
// host:443". Hosts ending in ".sentinel.test" get a small page; every other
// request is refused.
class RecordingProxy : public QObject {
public:
    QStringList hosts;
    bool start(int fd) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
        return m_server.setSocketDescriptor(fd);
    }

private:
    void answer(QTcpSocket *s) {
        if (!s->canReadLine() || s->property("answered").toBool())
            return;
        s->setProperty("answered", true);
        const QList<QByteArray> words = s->readLine().trimmed().split(' ');
        QString target = QString::fromLatin1(words.value(1));
        const QString host = words.value(0) == "CONNECT" ? target.section(u':', 0, 0) : QUrl(target).host();
        hosts.append(host);
        if (host.endsWith(QLatin1String(".sentinel.test")) && words.value(0) == "GET")
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\nConnection: "
                "close\r\n\r\n"
                "<p>seen</p>\r\n");
        else
            s->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    QTcpServer m_server;
};

}  // namespace

class TestAccessCodeNetwork : public EndToEndTest {
    Q_OBJECT
    RecordingProxy proxy;
    int sentinels = 0;

    // Loads a page of its own through the proxy and waits until the proxy has
    // seen it: whatever the address box started before it has been asked for
    // by then. The hosts the proxy saw besides the sentinels.
    QStringList hostsAskedFor() {
        const QString sentinel = QStringLiteral("s%1.sentinel.test").arg(++sentinels);
        QWebEnginePage page(browserProfile());
        page.setUrl(QUrl(QStringLiteral("http://") + sentinel + QStringLiteral("/")));
        if (!QTest::qWaitFor([&] { return proxy.hosts.contains(sentinel); }, 15000))
            return {QStringLiteral("(the sentinel never reached the proxy)")};
        QStringList others;
        for (const QString &h : proxy.hosts)
            if (!h.endsWith(QLatin1String(".sentinel.test")))
                others.append(h);
        return others;
    }
    // Types into the box with real keys and confirms with Enter.
    bool typeAndEnter(const QString &box, const QString &text) {
        return person::typeInto(*fx, box, text) && xdo::key(QStringLiteral("Return"));
    }

private slots:
    void initTestCase() {
        EndToEndTest::initTestCase();
        QVERIFY(proxy.start(proxyFd));
    }
    void init() { proxy.hosts.clear(); }

    // What the proxy sees of a text that is no code: the typed host.
    void anotherHostIsSeen() {
        QVERIFY(typeAndEnter(QStringLiteral("txtUrl"), QStringLiteral("806.qkz.example")));
        QTRY_VERIFY_WITH_TIMEOUT(proxy.hosts.contains(QStringLiteral("806.qkz.example")), 15000);
        // The failed load ends on its error page, so the next rows start from a
        // browser that no longer moves by itself.
        QTRY_VERIFY_WITH_TIMEOUT(fx->main()->LocationURL().contains(QLatin1String("806.qkz.example")), 15000);
    }

    void nearMissesStayLocal_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("main box, blank after") << "txtUrl"
                                               << "806.qkz ";
        QTest::newRow("main box, blank before") << "txtUrl"
                                                << " 806.qkz";
        QTest::newRow("main box, upper case") << "txtUrl"
                                              << "806.QKZ";
        QTest::newRow("main box, mixed case and blanks") << "txtUrl"
                                                         << "  806.qKz ";
        QTest::newRow("small box, the code") << "txtURL2"
                                             << "806.qkz";
        QTest::newRow("small box, blank after") << "txtURL2"
                                                << "806.qkz ";
        QTest::newRow("small box, upper case") << "txtURL2"
                                               << "806.QKZ";
    }
    void nearMissesStayLocal() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        if (box == QLatin1String("txtURL2") && !find(QStringLiteral("txtURL2"))->isVisible()) {
            QVERIFY(xdo::key(QStringLiteral("F8")));
            QTRY_VERIFY(find(QStringLiteral("txtURL2"))->isVisible());
        }
        const QString shown = fx->main()->LocationURL();
        QSignalSpy mainStarted(fx->main(), &WebBrowser::DownloadBegin);
        QSignalSpy smallStarted(fx->small(), &WebBrowser::DownloadBegin);

        QVERIFY(typeAndEnter(box, typed));

        QCOMPARE(hostsAskedFor(), QStringList());
        QCOMPARE(mainStarted.count(), 0);
        QCOMPARE(smallStarted.count(), 0);
        QCOMPARE(fx->main()->LocationURL(), shown);
        for (const QString &r : server.requests())
            QVERIFY2(!r.contains(QLatin1String("806"), Qt::CaseInsensitive), qPrintable(r));
        // Only the exact code in the main box reveals the template panel.
        QVERIFY(!find(QStringLiteral("txt1st"))->isVisible());
    }
};

int main(int argc, char **argv) {
    quint16 port = 0;
    proxyFd = listenOnLoopback(&port);
    if (proxyFd < 0)
        qFatal("no loopback socket for the proxy");
    // Loopback addresses (the demo server) bypass the proxy; every other host goes to it.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            (flags + " --proxy-server=http://127.0.0.1:" + QByteArray::number(port)).trimmed());
    prepareWebEngine();  // as the program's main() does
    QApplication app(argc, argv);
    TestAccessCodeNetwork test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_access_code_network.moc"
