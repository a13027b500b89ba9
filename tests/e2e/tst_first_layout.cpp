// The first layout at start, with the real window under a window manager: the
// main browser's size follows the layout rule for the window's real outer size
// (frame and caption included) without any resize, and no band of the window
// shows beneath it.
#include <QImage>
#include <QScreen>
#include <QTest>

#include "app/layout_rules.h"
#include "core/twips.h"
#include "demoserver.h"
#include "e2e.h"

class TestFirstLayout : public QObject {
    Q_OBJECT
    DemoServer server;

private slots:
    void initTestCase() { QVERIFY(server.start(120)); }

    void browserFillsTheWindowAtStart() {
        RealWindowFixture fx(server.baseUrl());
        VTPro3 *w = fx.start();
        QWidget *browser = fx.find(QStringLiteral("wbBro1"));
        QWidget *form = fx.find(QStringLiteral("form"));
        auto outerHeight = [&] { return twips::toTwips(w, w->frameGeometry().height()); };
        auto outerWidth = [&] { return twips::toTwips(w, w->frameGeometry().width()); };
        // The window manager has framed the window: its outer size is more than its own.
        QTRY_VERIFY_WITH_TIMEOUT(w->frameGeometry().height() > w->height(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(twips::height(browser), layout::mainBrowserHeight(outerHeight(), false),
                                  5000);
        QCOMPARE(twips::width(browser), layout::mainBrowserWidth(outerWidth()));

        // On the screen the page itself reaches down to where the rule puts the
        // browser's lower edge: the row just above it shows the page's own
        // background, not the window's.
        const int lower =
            twips::toPixels(w, layout::lowerEdge(layout::mainBrowserHeight(outerHeight(), false)));
        const QPoint left = form->mapToGlobal(QPoint(browser->x() + 8, lower - 3));
        const int span = browser->width() - 40;
        const QColor page(0xf6, 0xf7, 0xfb);  // the demo network's page background
        int pagePixels = 0;
        const bool filled = QTest::qWaitFor(
            [&] {
                const QImage row = w->screen()->grabWindow(0, left.x(), left.y(), span, 1).toImage();
                pagePixels = 0;
                for (int x = 0; x < row.width(); ++x)
                    pagePixels += QColor(row.pixel(x, 0)) == page;
                return pagePixels == span;
            },
            20000);  // the page itself has to load and draw first
        QVERIFY2(filled,
                 qPrintable(QStringLiteral("%1 of %2 pixels show the page").arg(pagePixels).arg(span)));
    }
};

QTEST_MAIN(TestFirstLayout)
#include "tst_first_layout.moc"
