// The Tab key walks the controls in the order of their tab indices, starting
// from the real main browser (tab index 0): the address box, Go, Back x1.
#include <QApplication>
#include <QWebEngineView>
#include <QWidget>

#include "endtoendtest.h"

class TestTabOrder : public EndToEndTest {
    Q_OBJECT
public:
    // A page without links or fields: Tab leaves it at once.
    TestTabOrder() : EndToEndTest(QStringLiteral("data:text/html,<body><p>no fields here</p></body>")) {}

private slots:
    void tabFromTheMainBrowser() {
        QVERIFY(clickIntoPage());
        QWidget *page = fx->main()->view()->focusProxy();
        QTRY_VERIFY(page && page->hasFocus());

        auto focused = [] {
            const QWidget *f = QApplication::focusWidget();
            return f ? f->objectName() : QString();
        };
        for (const char *next : {"txtUrl", "cmdGo", "cmdOne"}) {
            QVERIFY(xdo::key(QStringLiteral("Tab")));
            QTRY_COMPARE_WITH_TIMEOUT(focused(), QString::fromLatin1(next), 5000);
        }
    }
};

QTEST_MAIN(TestTabOrder)
#include "tst_tab_order.moc"
