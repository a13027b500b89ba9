// The layout pass: one window resize (the whole resize event, the layout pass
// with it) with the tool view off and on, next to one bare QWidget::setGeometry
// measured in the same run; then a frame drag of 500 size changes, each from
// the request to the window painted at its new size, against a 16 ms frame.
// The window is the program's as it opens it, with its real browsers and
// movie panels, under the X server's window manager.
//   vt-layout-bench
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/launch.h"
#include "app/vtpro3.h"
#include "benchlib.h"
#include "e2e.h"
#include "ruffle/moviefactory.h"
#include "site.h"

using namespace bench;

namespace {

// Times the resize and paint events the watched window receives.
class TimingApp : public QApplication {
public:
    using QApplication::QApplication;
    QWidget *watched = nullptr;
    QElapsedTimer clock;
    qint64 resizeStart = -1, resizeEnd = -1, paintEnd = -1;

    bool notify(QObject *receiver, QEvent *e) override {
        if (receiver != watched || (e->type() != QEvent::Resize && e->type() != QEvent::UpdateRequest))
            return QApplication::notify(receiver, e);
        const QEvent::Type type = e->type();
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, e);
        const qint64 end = clock.nsecsElapsed();
        if (type == QEvent::Resize) {
            resizeStart = start;
            resizeEnd = end;
        } else {
            paintEnd = end;
        }
        return result;
    }
};

struct Step {
    double passUs = NAN;  // the resize event, layout pass included
    double stepMs = NAN;  // from the request to the window painted at the new size
};

Step resizeTo(TimingApp &app, QWidget *w, QSize size) {
    const qint64 asked = app.clock.nsecsElapsed();
    w->resize(size);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 1000 && !(app.resizeEnd > asked && app.paintEnd > app.resizeEnd))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Step s;
    if (app.resizeEnd > asked)
        s.passUs = double(app.resizeEnd - app.resizeStart) / 1000.0;
    if (app.paintEnd > app.resizeEnd && app.resizeEnd > asked)
        s.stepMs = double(app.paintEnd - asked) / 1e6;
    return s;
}

// One QWidget::setGeometry of a shown child widget, in microseconds.
double bareSetGeometry(QWidget *child, int i) {
    QElapsedTimer t;
    t.start();
    child->setGeometry(10 + i % 2, 10, 60 + 30 * (i % 2), 40 + 20 * (i % 2));
    return double(t.nsecsElapsed()) / 1000.0;
}

// A frame drag: 500 size changes around the window's size, one after the other.
std::vector<double> drag(TimingApp &app, QWidget *w, QSize around) {
    std::vector<double> steps;
    QSize last = w->size();
    for (int i = 0; i < 500; ++i) {
        QSize s(around.width() + int(std::lround(120 * std::sin(i / 37.0))),
                around.height() + int(std::lround(60 * std::sin(i / 23.0))));
        if (s == last)
            s.rwidth() += 1;
        last = s;
        const Step step = resizeTo(app, w, s);
        if (std::isfinite(step.stepMs))
            steps.push_back(step.stepMs);
    }
    return steps;
}

double longest(const std::vector<double> &v) {
    return v.empty() ? NAN : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char **argv) {
    prepareMovieEngine();
    TimingApp app(argc, argv);
    app.clock.start();
    Site site;
    RealWindowFixture fx(QString::fromStdString(site.base()), QString::fromStdString(site.homeUrl()));
    Platform platform = basePlatform(fx.store.get(), &fx.inet, &fx.boxes, &fx.keystroke, fx.programFolder);
    platform.newBrowser = [](QWidget *parent) -> WebBrowser * { return new WebEngineBrowser(parent); };
    const QString ruffle = findRuffleFolder().isEmpty() ? QStringLiteral(VT_RUFFLE_DIR) : findRuffleFolder();
    platform.newMoviePanel = moviePanelFactory(ruffle);

    const std::unique_ptr<VTPro3> w = openMainWindow(platform);
    QSignalSpy loaded(findControl<WebBrowser>(w.get(), QStringLiteral("wbBro1")),
                      &WebBrowser::DownloadComplete);
    if (!QTest::qWaitForWindowExposed(w.get()) || (loaded.isEmpty() && !loaded.wait(15000))) {
        std::fprintf(stderr, "vt-layout-bench: the window or its page did not come\n");
        return 1;
    }
    QTest::qWait(3000);  // the movies start and settle
    app.watched = w.get();

    QWidget bare;
    bare.setWindowTitle(QStringLiteral("bare"));
    bare.setGeometry(1150, 900, 120, 100);  // beside the program's window, not over it
    auto *child = new QWidget(&bare);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare)) {
        std::fprintf(stderr, "vt-layout-bench: the bare window did not show\n");
        return 1;
    }
    w->activateWindow();
    QTest::qWait(200);

    const QSize home = w->size();
    const int samples = 10 * bench::rounds(3);
    QAction *toolView = findControl<QAction>(w.get(), QStringLiteral("mnuVTTool"));
    for (bool on : {false, true}) {
        if (toolView->isChecked() != on)
            toolView->trigger();
        QTest::qWait(500);
        std::vector<double> pass, bareGeometry;
        for (int i = 0; i < samples; ++i) {
            const Step s = resizeTo(app, w.get(), i % 2 ? home : home + QSize(40, 30));
            if (std::isfinite(s.passUs)) {
                pass.push_back(s.passUs);
                bareGeometry.push_back(bareSetGeometry(child, i));
            }
        }
        const std::string view = on ? "on" : "off";
        printFigure(
            "layout pass, tool view " + view + " (one window resize against one QWidget::setGeometry)", pass,
            bareGeometry, "us", 0);
        std::vector<double> longestSteps, medianSteps;
        for (int r = 0; r < bench::rounds(3); ++r) {
            const std::vector<double> steps = drag(app, w.get(), home);
            longestSteps.push_back(longest(steps));
            medianSteps.push_back(spread(steps).median);
        }
        printAgainst("layout drag, tool view " + view + ", longest of 500 steps (against a 16 ms frame)",
                     longestSteps, 16, "16 ms", "ms", 1);
        printAgainst("layout drag, tool view " + view + ", median step (against a 16 ms frame)", medianSteps,
                     16, "16 ms", "ms", 1);
        resizeTo(app, w.get(), home);
    }
    return 0;
}
