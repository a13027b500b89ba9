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
#include "endtoendtest.h"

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

class TestToolViewWindow : public EndToEndTest {
    Q_OBJECT

    bool toolView() const { return find<QAction>(QStringLiteral("mnuVTTool"))->isChecked(); }
    bool clockRuns() const { return find<QTimer>(QStringLiteral("Timer1"))->isActive(); }
    double heightOf(const QString &name) const { return twips::height(find(name)); }
    double widthOf(const QString &name) const { return twips::width(find(name)); }
    double topOf(const QString &name) const { return twips::top(find(name)); }
    // The window's outer size in twips, with the frame that the window manager draws.
    double outerWidth() const { return twips::toTwips(w, w->frameGeometry().width()); }
    double outerHeight() const { return twips::toTwips(w, w->frameGeometry().height()); }
    QString clock() const {
        return find<QLabel>(QStringLiteral("Label2"))->text() + u':' +
               find<QLabel>(QStringLiteral("Label1"))->text();
    }

private slots:
    void initTestCase() {
        EndToEndTest::initTestCase();
        QVERIFY(fx->boxes.shown.isEmpty());  // startup found its publisher
    }

    void f8SwitchesTheToolView() {
        QVERIFY(!toolView());
        QVERIFY(!find("wbBro2")->isVisible());
        const double before = heightOf("wbBro1");

        // F8 with the keyboard focus inside the page.
        QVERIFY(clickIntoPage());
        QVERIFY(xdo::key(QStringLiteral("F8")));
        QTRY_VERIFY_WITH_TIMEOUT(toolView(), 5000);

        QCOMPARE(heightOf("wbBro1"), before - 3100);
        const double lower = 1080 + heightOf("wbBro1");
        QCOMPARE(topOf("wbBro2"), lower);
        QCOMPARE(topOf("swfTwo"), lower + 120);
        QCOMPARE(topOf("cboFont"), lower + 1200);
        QCOMPARE(topOf("txtURL2"), lower + 2760);
        for (const char *name : {"wbBro2", "txtURL2", "cmdGo2", "lblFF", "lblText", "cboFont", "cboColor",
                                 "cboSize", "cmdCopy", "swfTwo"})
            QVERIFY2(find(QString::fromLatin1(name))->isVisible(), name);
        QVERIFY(!find("txtH")->isVisible());
        // The band lies within the window, beneath the main browser.
        QVERIFY(find("txtURL2")->geometry().bottom() < find("form")->height());
        QVERIFY(find("wbBro2")->geometry().top() >= find("wbBro1")->geometry().bottom());

        // Let the small browser show its page, then keep a picture of the window.
        QTRY_VERIFY_WITH_TIMEOUT(fx->small()->LocationURL().endsWith(QStringLiteral("/msqzt.htm")) &&
                                     !fx->small()->view()->page()->isLoading(),
                                 10000);
        // The band's composer row is drawn where the window placed it: the Copy
        // button's pixels on the screen are not all of one colour. Pictures are
        // taken until the window has painted it.
        const QString shot = artifactPath(QStringLiteral("toolview-on.png"));
        QWidget *copyButton = find(QStringLiteral("cmdCopy"));
        const QRect copy(copyButton->mapToGlobal(QPoint(0, 0)), copyButton->size());
        qsizetype colourCount = 0;
        auto copyDrawn = [&] {
            QFile::remove(shot);
            QProcess import;
            import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
            if (!import.waitForFinished(20000) || import.exitCode() != 0)
                return false;
            const QImage part = QImage(shot).copy(copy);
            QSet<QRgb> colours;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    colours.insert(part.pixel(x, y));
            colourCount = colours.size();
            return colourCount > 3;
        };
        QVERIFY2(QTest::qWaitFor(copyDrawn, 10000), qPrintable(QString::number(colourCount)));
        qInfo("screenshot: %s", qPrintable(shot));

        // F8 again gives the height back.
        QVERIFY(xdo::key(QStringLiteral("F8")));
        QTRY_VERIFY_WITH_TIMEOUT(!toolView(), 5000);
        QCOMPARE(heightOf("wbBro1"), before);
        QVERIFY(!find("wbBro2")->isVisible());
    }

    void resizingLaysTheWindowOut() {
        trigger(QStringLiteral("mnuVTTool"));
        QVERIFY(xdo::run(
            {QStringLiteral("windowsize"), windowId(w), QStringLiteral("900"), QStringLiteral("760")}));
        QTRY_COMPARE_WITH_TIMEOUT(w->width(), 900, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(heightOf("wbBro1"), outerHeight() - 4995, 5000);
        QCOMPARE(widthOf("wbBro1"), outerWidth() - 1455);
        QCOMPARE(widthOf("wbBro2"), outerWidth() - 7335);
        QCOMPARE(topOf("lblText"), 1080 + heightOf("wbBro1") + 1560);
        // The outer size counts the frame that the window manager draws.
        QVERIFY(outerHeight() > twips::toTwips(w, w->height()));
    }

    void minimisingPausesTheClock() {
        QTRY_VERIFY_WITH_TIMEOUT(clockRuns(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        const double browserHeight = heightOf("wbBro1");
        const double smallWidth = widthOf("wbBro2");

        QVERIFY(xdo::run({QStringLiteral("windowminimize"), windowId(w)}));
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!clockRuns(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(heightOf("wbBro1"), browserHeight);
        QCOMPARE(widthOf("wbBro2"), smallWidth);
        // The clock counts Timer1's ticks only, and the timer stands: whatever
        // was already queued changes nothing.
        const QString paused = clock();
        QCoreApplication::processEvents();
        QCOMPARE(clock(), paused);

        QVERIFY(xdo::run({QStringLiteral("windowactivate"), windowId(w)}));
        QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(clockRuns(), 5000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QTRY_COMPARE_WITH_TIMEOUT(heightOf("wbBro1"), outerHeight() - 4995, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(clock() != paused, 3000);
    }
};

QTEST_MAIN(TestToolViewWindow)
#include "tst_toolview_window.moc"
