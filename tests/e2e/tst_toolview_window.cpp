// The real window under X with a window manager: F8 switches the tool view from
// inside the main browser (a screenshot of it is kept as a test artifact),
// resizing lays the window out, and minimising pauses the usage clock.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "core/twips.h"
#include "demoserver.h"
#include "e2e.h"

namespace {

QString artifactPath(const QString &name) {
    const QString dir = qEnvironmentVariable("VT_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

QString windowId(const VTPro3 *w) {
    return QString::number(w->winId());
}

}  // namespace

class TestToolViewWindow : public QObject {
    Q_OBJECT
    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;

private slots:
    void initTestCase() {
        QVERIFY(server.start(240));
        fx = std::make_unique<RealWindowFixture>(server.baseUrl());
        fx->start();
        QVERIFY(fx->boxes.shown.isEmpty());  // startup found its publisher
    }
    void cleanupTestCase() { fx.reset(); }

    void f8SwitchesTheToolView() {
        VTPro3 *w = fx->window;
        QVERIFY(!w->mnuVTTool->isChecked());
        QVERIFY(!w->wbBro2->isVisible());
        const double before = twips::height(w->wbBro1);

        // F8 with the keyboard focus inside the page.
        QWebEngineView *view = fx->main()->view();
        QVERIFY(xdo::moveTo(view->mapToGlobal(QPoint(view->width() - 40, view->height() - 40))));
        QVERIFY(xdo::click(1));
        QTRY_VERIFY_WITH_TIMEOUT(
            RealWindowFixture::runJs(fx->main(), QStringLiteral("document.hasFocus()")).toBool(), 10000);
        QVERIFY(xdo::key(QStringLiteral("F8")));
        QTRY_VERIFY_WITH_TIMEOUT(w->mnuVTTool->isChecked(), 5000);

        QCOMPARE(twips::height(w->wbBro1), before - 3100);
        const double lower = 1080 + twips::height(w->wbBro1);
        QCOMPARE(twips::top(w->wbBro2), lower);
        QCOMPARE(twips::top(w->swfTwo), lower + 120);
        QCOMPARE(twips::top(w->cboFont), lower + 1200);
        QCOMPARE(twips::top(w->txtURL2), lower + 2760);
        for (QWidget *c :
             std::initializer_list<QWidget *>{w->wbBro2, w->txtURL2, w->cmdGo2, w->lblFF, w->lblText,
                                              w->cboFont, w->cboColor, w->cboSize, w->cmdCopy, w->swfTwo})
            QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
        QVERIFY(!w->txtH->isVisible());
        // The band lies within the window, beneath the main browser.
        QVERIFY(w->txtURL2->geometry().bottom() < w->form->height());
        QVERIFY(w->wbBro2->geometry().top() >= w->wbBro1->geometry().bottom());

        // Let the small browser show its page, then keep a picture of the window.
        QTRY_VERIFY_WITH_TIMEOUT(fx->small()->LocationURL().endsWith(QStringLiteral("/msqzt.htm")) &&
                                     !fx->small()->view()->page()->isLoading(),
                                 10000);
        QTest::qWait(800);
        const QString shot = artifactPath(QStringLiteral("toolview-on.png"));
        QFile::remove(shot);
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        QVERIFY(import.waitForFinished(20000));
        QCOMPARE(import.exitCode(), 0);
        const QImage image(shot);
        QVERIFY(!image.isNull());
        // The band's composer row is drawn where the window placed it: the Copy
        // button's pixels are not all of one colour.
        const QRect copy(w->cmdCopy->mapToGlobal(QPoint(0, 0)), w->cmdCopy->size());
        const QImage part = image.copy(copy);
        QSet<QRgb> colours;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                colours.insert(part.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
        qInfo("screenshot: %s", qPrintable(shot));

        // F8 again gives the height back.
        QVERIFY(xdo::key(QStringLiteral("F8")));
        QTRY_VERIFY_WITH_TIMEOUT(!w->mnuVTTool->isChecked(), 5000);
        QCOMPARE(twips::height(w->wbBro1), before);
        QVERIFY(!w->wbBro2->isVisible());
    }

    void resizingLaysTheWindowOut() {
        VTPro3 *w = fx->window;
        w->mnuVTTool_Click();
        QVERIFY(xdo::run(
            {QStringLiteral("windowsize"), windowId(w), QStringLiteral("900"), QStringLiteral("760")}));
        QTRY_COMPARE_WITH_TIMEOUT(w->width(), 900, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(twips::height(w->wbBro1), w->windowHeightTwips() - 4995, 5000);
        QCOMPARE(twips::width(w->wbBro1), w->windowWidthTwips() - 1455);
        QCOMPARE(twips::width(w->wbBro2), w->windowWidthTwips() - 7335);
        QCOMPARE(twips::top(w->lblText), 1080 + twips::height(w->wbBro1) + 1560);
        // The outer size counts the frame that the window manager draws.
        QVERIFY(w->windowHeightTwips() > twips::toTwips(w, w->height()));
    }

    void minimisingPausesTheClock() {
        VTPro3 *w = fx->window;
        QTRY_VERIFY_WITH_TIMEOUT(w->Timer1->isActive(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        const double browserHeight = twips::height(w->wbBro1);
        const double smallWidth = twips::width(w->wbBro2);

        QVERIFY(xdo::run({QStringLiteral("windowminimize"), windowId(w)}));
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer1->isActive(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(twips::height(w->wbBro1), browserHeight);
        QCOMPARE(twips::width(w->wbBro2), smallWidth);
        const QString seconds = w->Label1->text(), minutes = w->Label2->text();
        QTest::qWait(2500);
        QCOMPARE(w->Label1->text(), seconds);
        QCOMPARE(w->Label2->text(), minutes);

        QVERIFY(xdo::run({QStringLiteral("windowactivate"), windowId(w)}));
        QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w->Timer1->isActive(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QTRY_COMPARE_WITH_TIMEOUT(twips::height(w->wbBro1), w->windowHeightTwips() - 4995, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w->Label1->text() != seconds, 3000);
    }
};

QTEST_MAIN(TestToolViewWindow)
#include "tst_toolview_window.moc"
