// The friend queue at length: the cost of one capture (F1) and of one speed
// action (the Speed button) with 100 000 IDs queued, next to the same with
// 1 000 queued, in the real window with a recording browser and the queue's
// journal on. The program's
// figure is the long queue, the baseline the short one: a flat queue has a
// ratio near 1. Then the same with the queue window open (Tools, "Queue..."),
// and with the list revealed: the longest scroll step.
//   vt-queue-bench
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

#include "benchlib.h"
#include "fakes.h"
#include "site.h"

using namespace bench;

namespace {

constexpr int kLong = 100000;
constexpr int kShort = 1000;
constexpr int kBatch = 200;  // operations per sample
constexpr int kSamples = 5;  // samples at each length per round
const QString kCode = QStringLiteral("bench-code");

struct Queue {
    WindowFixture &fx;
    QString profile;
    QAction *f1;
    QPushButton *speed;
    QListWidget *list;
    QLabel *count;
    int next = 0;

    // A person's F1 over a profile link; `turn`: one turn of the event loop
    // after it, as between two key presses.
    void capture(bool turn = true) {
        fx.main()->hover(profile + QString::number(100000 + next++));
        f1->trigger();
        if (turn)
            QCoreApplication::processEvents();
    }
    void speedAction(bool turn = true) {
        speed->click();
        if (turn)
            QCoreApplication::processEvents();
    }
    int length() const { return list->count(); }
};

// Microseconds per operation for `batch` operations.
double perOp(const std::function<void()> &op, int batch) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < batch; ++i)
        op();
    return double(t.nsecsElapsed()) / 1000.0 / batch;
}

// Unmeasured filling and draining: the event loop turns every hundred operations.
void fillTo(Queue &q, int n) {
    for (int i = 0; q.length() < n; ++i)
        q.capture(i % 100 == 0);
    QCoreApplication::processEvents();
}

void drainTo(Queue &q, int n) {
    for (int i = 0; q.length() > n; ++i)
        q.speedAction(i % 100 == 0);
    QCoreApplication::processEvents();
}

// The longest of the scroll steps through the revealed list, each painted
// before the next, in milliseconds.
double longestScrollStep(QListWidget *list) {
    QRandomGenerator random(7);
    double longest = 0;
    auto step = [&](const std::function<void()> &move) {
        QElapsedTimer t;
        t.start();
        move();
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(t.nsecsElapsed()) / 1e6);
    };
    list->setFocus();
    for (int i = 0; i < 40; ++i)
        step([list] { QTest::keyClick(list, Qt::Key_PageDown); });
    step([list] { QTest::keyClick(list, Qt::Key_End); });
    for (int i = 0; i < 40; ++i)
        step([list] { QTest::keyClick(list, Qt::Key_PageUp); });
    for (int i = 0; i < 40; ++i)
        step([&] {
            list->verticalScrollBar()->setValue(random.bounded(list->verticalScrollBar()->maximum() + 1));
        });
    step([list] { QTest::keyClick(list, Qt::Key_Home); });
    return longest;
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    Site site;
    const QString base = QString::fromStdString(site.base());
    WindowFixture fx(base);
    fx.setConfig(
        QStringLiteral("AccessCodeSha256"),
        QString::fromLatin1(QCryptographicHash::hash(kCode.toUtf8(), QCryptographicHash::Sha256).toHex()));
    // The queue journaled as in the program, into the fixture's own folder.
    fx.stateFolder = fx.dir.filePath(QStringLiteral("state"));
    VTPro3 *w = fx.make(true);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        std::fprintf(stderr, "vt-queue-bench: the window did not show\n");
        return 1;
    }
    Queue q{fx,
            base + QStringLiteral("/site/profile?friendid="),
            fx.find<QAction>(QStringLiteral("mnuNumbers")),
            fx.find<QPushButton>(QStringLiteral("cmdAddOne")),
            fx.find<QListWidget>(QStringLiteral("lstOne")),
            fx.find<QLabel>(QStringLiteral("lblCount"))};
    q.capture();
    if (q.length() != 1 || q.count->text() != QLatin1String("1")) {
        std::fprintf(stderr, "vt-queue-bench: F1 queued nothing (remote settings missing?)\n");
        return 1;
    }
    drainTo(q, 0);

    // Hidden list, as the queue normally is.
    std::vector<double> captureShort, captureLong, speedShort, speedLong;
    const int rounds = bench::rounds(3);
    for (int r = 0; r < rounds; ++r) {
        fillTo(q, kShort);
        for (int s = 0; s < kSamples; ++s)
            captureShort.push_back(perOp([&q] { q.capture(); }, kBatch));
        fillTo(q, kLong - kSamples * kBatch);
        for (int s = 0; s < kSamples; ++s)
            captureLong.push_back(perOp([&q] { q.capture(); }, kBatch));
        for (int s = 0; s < kSamples; ++s)
            speedLong.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        drainTo(q, kShort + kSamples * kBatch);
        for (int s = 0; s < kSamples; ++s)
            speedShort.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        drainTo(q, 0);
    }
    printFigure("queue capture (100 000 queued against 1 000)", captureLong, captureShort, "us/op", 1);
    printFigure("queue speed action (100 000 queued against 1 000)", speedLong, speedShort, "us/op", 1);

    // The queue window open beside the main window, painted after each change.
    fx.find<QAction>(QStringLiteral("mnuQueue"))->trigger();
    auto *queueWindow = w->findChild<QWidget *>(QStringLiteral("frmQueue"));
    if (!queueWindow || !QTest::qWaitForWindowExposed(queueWindow)) {
        std::fprintf(stderr, "vt-queue-bench: the queue window did not show\n");
        return 1;
    }
    w->activateWindow();
    std::vector<double> openCaptureShort, openCaptureLong, openSpeedShort, openSpeedLong;
    for (int r = 0; r < rounds; ++r) {
        fillTo(q, kShort);
        for (int s = 0; s < kSamples; ++s)
            openCaptureShort.push_back(perOp([&q] { q.capture(); }, kBatch));
        fillTo(q, kLong - kSamples * kBatch);
        for (int s = 0; s < kSamples; ++s)
            openCaptureLong.push_back(perOp([&q] { q.capture(); }, kBatch));
        for (int s = 0; s < kSamples; ++s)
            openSpeedLong.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        drainTo(q, kShort + kSamples * kBatch);
        for (int s = 0; s < kSamples; ++s)
            openSpeedShort.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        drainTo(q, 0);
    }
    printFigure("queue capture, queue window open (100 000 queued against 1 000)", openCaptureLong,
                openCaptureShort, "us/op", 1);
    printFigure("queue speed action, queue window open (100 000 queued against 1 000)", openSpeedLong,
                openSpeedShort, "us/op", 1);
    queueWindow->close();

    // The list revealed by the access code (typed into the address box, then
    // Go), with captures, speed actions and scrolling while it shows; Cls hides it.
    auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
    auto *go = fx.find<QPushButton>(QStringLiteral("cmdGo"));
    auto *cls = fx.find<QPushButton>(QStringLiteral("cmdCls"));
    auto reveal = [&] {
        address->clear();
        QTest::keyClicks(address, kCode);
        QElapsedTimer t;
        t.start();
        go->click();
        q.list->repaint();
        QCoreApplication::processEvents();
        return double(t.nsecsElapsed()) / 1e6;
    };
    std::vector<double> revealShort, revealLong, shownShort, shownLong, shownSpeedShort, shownSpeedLong,
        scrollShort, scrollLong;
    for (int r = 0; r < rounds; ++r) {
        fillTo(q, kShort);
        revealShort.push_back(reveal());
        if (!q.list->isVisible()) {
            std::fprintf(stderr, "vt-queue-bench: the access code did not reveal the list\n");
            return 1;
        }
        shownShort.push_back(perOp([&q] { q.capture(); }, kBatch));
        shownSpeedShort.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        scrollShort.push_back(longestScrollStep(q.list));
        cls->click();
        fillTo(q, kLong);
        revealLong.push_back(reveal());
        shownLong.push_back(perOp([&q] { q.capture(); }, kBatch));
        shownSpeedLong.push_back(perOp([&q] { q.speedAction(); }, kBatch));
        scrollLong.push_back(longestScrollStep(q.list));
        cls->click();
        drainTo(q, 0);
    }
    printFigure("queue reveal (100 000 queued against 1 000)", revealLong, revealShort, "ms", 1);
    printFigure("queue capture, list shown (100 000 queued against 1 000)", shownLong, shownShort, "us/op",
                1);
    printFigure("queue speed action, list shown (100 000 queued against 1 000)", shownSpeedLong,
                shownSpeedShort, "us/op", 1);
    printFigure("queue scroll, longest step (100 000 queued against 1 000)", scrollLong, scrollShort, "ms",
                1);
    printAgainst("queue scroll, longest step (100 000 queued against a 16 ms frame)", scrollLong, 16, "16 ms",
                 "ms", 1);
    return 0;
}
