// The real program started as a person starts it, under the window manager:
// its splash is on the screen while the publisher's settings come in and goes
// when the window shows; when the fetch fails, the failure box comes after the
// splash has gone, and the window after the box.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/settingkeys.h"
#include "demoserver.h"
#include "e2e.h"
#include "nodepublisher.h"
#include "platform/settingsstore.h"

#ifndef VT_PROGRAM_PATH
#error "VT_PROGRAM_PATH must name the program"
#endif

namespace {

struct Shown {
    QString id;
    QString name;
    QRect geometry;
};

QString output(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's windows that are on the screen now.
QList<Shown> shownWindows(qint64 pid) {
    QList<Shown> found;
    const QStringList ids = output({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(pid)})
                                .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        Shown s{id.trimmed(), output({QStringLiteral("getwindowname"), id.trimmed()}).trimmed(), {}};
        QMap<QString, int> g;
        for (const QString &line :
             output({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), s.id}).split(u'\n'))
            if (line.contains(u'='))
                g[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
        s.geometry = QRect(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")),
                           g.value(QStringLiteral("WIDTH")), g.value(QStringLiteral("HEIGHT")));
        found << s;
    }
    return found;
}

bool isSplash(const Shown &s) {
    return s.geometry.size() == QSize(360, 120);
}
bool isMainWindow(const Shown &s) {
    return s.geometry.width() >= 600 && s.geometry.height() >= 400;
}
bool any(const QList<Shown> &windows, bool (*what)(const Shown &)) {
    return std::any_of(windows.begin(), windows.end(), what);
}

// Whether the splash's progress line is on the screen: dark text in the band
// below the icon and the name, which the splash's picture leaves plain.
bool progressLineShown(const QList<Shown> &windows) {
    const auto splash = std::find_if(windows.begin(), windows.end(), isSplash);
    if (splash == windows.end())
        return false;
    const QRect band(splash->geometry.x() + 8, splash->geometry.y() + 84, 300, 32);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, band.x(), band.y(), band.width(), band.height())
                            .toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    return dark >= 20;
}

}  // namespace

class TestStartupSplash : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QProcessEnvironment env;

    void configure(const QString &publisher) {
        env = privateHomeEnvironment(home.path());
        QVERIFY(!env.isEmpty());
        SettingsStore store(home.filePath(QStringLiteral("config/Vantrel/registry.ini")));
        const QString app = settingkeys::appNameFor(
            QDir::toNativeSeparators(QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).canonicalPath()));
        store.saveSetting(app, settingkeys::PublisherUrl.section, settingkeys::PublisherUrl.name, publisher);
        store.saveSetting(app, settingkeys::HomeUrl.section, settingkeys::HomeUrl.name,
                          publisher + QStringLiteral("/texts/vttxthom.txt"));
        QVERIFY(store.sync());
    }

    // Starts the program as a person does, with the test's private home.
    bool startProgram(QProcess &program) {
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VT_PROGRAM_PATH), {});
        return program.waitForStarted(10000);
    }

    static void end(QProcess &program) {
        program.terminate();
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

private slots:
    void splashUntilTheWindowShows() {
        // Every text 1.5 s late: six at once, then the seventh, about 3 s in all.
        NodePublisher publisher(NodePublisher::Protocol::Http1, {"--delay", "1500"});
        QVERIFY(publisher.start());
        configure(publisher.baseUrl());
        QProcess program;
        QVERIFY(startProgram(program));

        // The splash is there before any text has arrived, and no window yet.
        QList<Shown> windows;
        Sighting splash([&] { return any(windows = shownWindows(program.processId()), isSplash); });
        QTRY_VERIFY_WITH_TIMEOUT(splash(), 10000);
        QVERIFY(!any(windows, isMainWindow));
        // Its progress line is on the screen while the texts are on their way.
        Sighting progress([&] { return progressLineShown(shownWindows(program.processId())); });
        QTRY_VERIFY_WITH_TIMEOUT(progress(), 10000);
        // Then the window, and the splash is gone.
        Sighting mainWindow([&] { return any(windows = shownWindows(program.processId()), isMainWindow); });
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow(), 20000);
        Sighting splashGone([&] { return !any(shownWindows(program.processId()), isSplash); });
        QTRY_VERIFY_WITH_TIMEOUT(splashGone(), 10000);
        QVERIFY(publisher.requests().contains(QStringLiteral("/texts/VTTXTgoogle.txt")));
        end(program);
    }

    void failureBoxAfterTheSplash() {
        configure(QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort()));
        QProcess program;
        QVERIFY(startProgram(program));

        QList<Shown> windows;
        Sighting box([&] {
            windows = shownWindows(program.processId());
            return std::any_of(windows.begin(), windows.end(),
                               [](const Shown &s) { return s.name == u"VTPro3"; });
        });
        QTRY_VERIFY_WITH_TIMEOUT(box(), 20000);
        QVERIFY(!any(windows, isSplash));
        QVERIFY(!any(windows, isMainWindow));
        // OK on the box with the keyboard: the window follows.
        const Shown shownBox =
            *std::find_if(windows.begin(), windows.end(), [](const Shown &s) { return s.name == u"VTPro3"; });
        QVERIFY(xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), shownBox.id}));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        Sighting mainWindow([&] { return any(windows = shownWindows(program.processId()), isMainWindow); });
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow(), 20000);
        QVERIFY(!any(windows, isSplash));
        end(program);
    }
};

QTEST_MAIN(TestStartupSplash)
#include "tst_startup_splash.moc"
