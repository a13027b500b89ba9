// The main browser's address box follows the page through in-page steps, and
// typed addresses are taken as browsers take them: an IP address over http,
// and a refused address says why under the box, which keeps the focus. Real
// window, real keys.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "core/address_rules.h"
#include "demoserver.h"
#include "pagedriver.h"

using namespace page;

class TestAddressBox : public QObject {
    Q_OBJECT
    DemoServer server;
    QString url(const QString &path) const { return server.url(path); }

private slots:
    void initTestCase() { QVERIFY(server.start(280)); }
    void init() { server.reset(); }

    // Fragment, pushState and replaceState steps write the address into the
    // box; Enter in it then reopens the page the person sees. The small
    // browser's box stays as it was.
    void boxFollowsInPageSteps() {
        const QString page = url(QStringLiteral("/net/test/history"));
        RealWindowFixture fx(server.baseUrl(), page);
        fx.start();
        auto *wb = fx.main();
        auto *box = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        QVERIFY(arrivedAt(wb, page));
        QTRY_COMPARE(box->text(), page);

        QVERIFY(clickElement(wb, QStringLiteral("one")));
        QTRY_COMPARE(box->text(), page + QStringLiteral("#one"));
        QVERIFY(clickElement(wb, QStringLiteral("pusha")));
        QTRY_COMPARE(box->text(), page + QStringLiteral("?step=a"));
        js(wb, QStringLiteral("history.replaceState({}, '', '?step=r'), true"));
        QTRY_COMPARE(box->text(), page + QStringLiteral("?step=r"));
        wb->GoBack();
        QTRY_COMPARE(box->text(), page + QStringLiteral("#one"));
        wb->GoForward();
        QTRY_COMPARE(box->text(), page + QStringLiteral("?step=r"));

        auto *smallBox = fx.find<QLineEdit>(QStringLiteral("txtURL2"));
        const QString smallText = smallBox->text();
        js(fx.small(), QStringLiteral("history.pushState({}, '', '?moved'), true"));
        QTRY_VERIFY(js(fx.small(), QStringLiteral("location.search")).toString() == QLatin1String("?moved"));

        server.reset();
        QVERIFY(clickOn(box));
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QTRY_VERIFY(server.requests().contains(QStringLiteral("/net/test/history?step=r")));
        QVERIFY(arrivedAt(wb, page + QStringLiteral("?step=r")));
        QCOMPARE(smallBox->text(), smallText);
    }

    // Typed without a scheme, an IP address opens over http; a refused text
    // says why under the box and the focus stays in the box.
    void typedInTheWindow() {
        RealWindowFixture fx(server.baseUrl(), url(QStringLiteral("/net/home")));
        fx.start();
        auto *wb = fx.main();
        auto *box = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        QVERIFY(arrivedAt(wb, url(QStringLiteral("/net/home"))));

        const QString typed = QStringLiteral("127.0.0.1:%1/net/help?typed").arg(server.port());
        QVERIFY(page::typeIntoBox(box, typed));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QVERIFY(arrivedAt(wb, QStringLiteral("http://") + typed));
        QTRY_VERIFY(wb->view()->hasFocus() || wb->view()->focusProxy()->hasFocus());

        for (const QString &refused : {QStringLiteral("file:///etc/passwd"), QStringLiteral("hello world")}) {
            QVERIFY(page::typeIntoBox(box, refused));
            QVERIFY(xdo::key(QStringLiteral("Return")));
            QLabel *note = nullptr;
            QTRY_VERIFY((note = fx.window->findChild<QLabel *>(QStringLiteral("addressNote"))) &&
                        note->isVisible());
            QCOMPARE(note->text(), whyNotWebAddress(completeTypedAddress(refused)));
            // The Tab sent with Enter has come and gone: the focus is back in the box.
            QTRY_VERIFY(box->hasFocus());
            QApplication::processEvents();
            QVERIFY(box->hasFocus());
            QCOMPARE(box->text(), refused);
            QCOMPARE(wb->LocationURL(), QStringLiteral("http://") + typed);
            // Typing on takes the note away.
            QVERIFY(xdo::key(QStringLiteral("BackSpace")));
            QTRY_VERIFY(!note->isVisible());
        }
    }
};

QTEST_MAIN(TestAddressBox)
#include "tst_address_box.moc"
