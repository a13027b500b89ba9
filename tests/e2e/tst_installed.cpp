// The installed program, not the built one: `cmake --install` into a private
// DESTDIR (so the prefix is not where it was configured to be), then the
// installed vtpro is started against the demo publisher and seen on the
// screen with its movie panels playing. The installed vt-config sets it up.
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "demomovies.h"
#include "demoserver.h"
#include "e2e.h"

namespace {

QString buildDir() {
    return qEnvironmentVariable("VT_BUILD_DIR");
}

// Runs a program to its end; its output goes to the test's log.
int runToEnd(const QString &program, const QStringList &args, const QProcessEnvironment &env = {}) {
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool near(QRgb p, const swf::Rgb &c, int tolerance = 40) {
    return qAbs(qRed(p) - c.r) <= tolerance && qAbs(qGreen(p) - c.g) <= tolerance &&
           qAbs(qBlue(p) - c.b) <= tolerance;
}

// The rows of `img` that show the barber strip: both of its colours many
// times over, as its stripes alternate along the row.
QList<int> stripRows(const QImage &img) {
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y) {
        int changes = 0;
        int last = -1;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int kind = near(p, demomovies::barberStripe)   ? 1
                             : near(p, demomovies::barberGround) ? 0
                                                                 : -1;
            if (kind >= 0 && last >= 0 && kind != last)
                ++changes;
            if (kind >= 0)
                last = kind;
        }
        if (changes >= 10)
            rows.append(y);
    }
    return rows;
}

}  // namespace

class TestInstalled : public QObject {
    Q_OBJECT
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/vt-installed.XXXXXX")};
    QString prefix() const { return root.filePath(QStringLiteral("usr")); }

private slots:
    void initTestCase() {
        QVERIFY(root.isValid());
        QVERIFY2(!buildDir().isEmpty(), "VT_BUILD_DIR must name the build tree");
        QVERIFY2(!QDir::cleanPath(root.path()).startsWith(QDir::cleanPath(buildDir())),
                 "the installed tree must lie outside the build tree");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), root.path());
        QCOMPARE(runToEnd(QStringLiteral("cmake"),
                          {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"),
                           QStringLiteral("/usr")},
                          env),
                 0);
    }

    // Everything a desktop and the program itself need is under the prefix.
    void layout() {
        const QDir usr(prefix());
        QStringList wanted = {QStringLiteral("bin/vtpro"),
                              QStringLiteral("bin/vt-config"),
                              QStringLiteral("libexec/vantrel-pro/vt-fetch"),
                              QStringLiteral("share/vantrel-pro/ruffle/ruffle.js"),
                              QStringLiteral("share/vantrel-pro/ruffle/vtmovie.html"),
                              QStringLiteral("share/vantrel-pro/ruffle/vtmovie.js"),
                              QStringLiteral("share/vantrel-pro/ruffle/LICENSE_MIT"),
                              QStringLiteral("share/vantrel-pro/ruffle/LICENSE_APACHE"),
                              QStringLiteral("share/applications/example.vantrel.VantrelPro.desktop"),
                              QStringLiteral("share/metainfo/example.vantrel.VantrelPro.metainfo.xml"),
                              QStringLiteral("share/icons/hicolor/scalable/apps/vantrel-pro.svg"),
                              QStringLiteral("share/man/man1/vtpro.1.gz"),
                              QStringLiteral("share/man/man1/vt-config.1.gz"),
                              QStringLiteral("share/doc/vantrel-pro/copyright")};
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString icon = QStringLiteral("share/icons/hicolor/%1x%1/apps/vantrel-pro.png").arg(size);
            wanted << icon;
            const QImage img(usr.filePath(icon));
            QCOMPARE(img.size(), QSize(size, size));
        }
        for (const QString &file : wanted)
            QVERIFY2(QFileInfo::exists(usr.filePath(file)), qPrintable(file));
        QVERIFY(!QDir(usr.filePath(QStringLiteral("share/vantrel-pro/ruffle")))
                     .entryList({QStringLiteral("*.wasm")}, QDir::Files)
                     .isEmpty());
        // Nothing installed points back into the build tree.
        const QByteArray build = QFile::encodeName(buildDir());
        QDirIterator it(prefix(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.fileName().endsWith(QLatin1String(".gz")) || f.fileName().endsWith(QLatin1String(".png")) ||
                f.fileName().endsWith(QLatin1String(".wasm")))
                continue;
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            // The programs know the build tree's path only to tell that they
            // are not in it; the data files don't name it at all.
            if (!f.fileName().contains(QLatin1String("/bin/")) &&
                !f.fileName().contains(QLatin1String("/libexec/")))
                QVERIFY2(!text.contains(build), qPrintable(f.fileName()));
        }
    }

    // The installed program starts against the demo publisher, its window
    // shows, and its movie panels play (the barber strip moves on the screen).
    void runsWithMovies() {
        DemoServer server;
        QVERIFY(server.start());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        const QString vtConfig = prefix() + QStringLiteral("/bin/vt-config");
        QCOMPARE(runToEnd(vtConfig,
                          {QStringLiteral("set"), QStringLiteral("Config"), QStringLiteral("PublisherUrl"),
                           server.baseUrl()},
                          env),
                 0);
        QCOMPARE(runToEnd(vtConfig,
                          {QStringLiteral("set"), QStringLiteral("Config"), QStringLiteral("HomeUrl"),
                           server.url(QStringLiteral("/net/home"))},
                          env),
                 0);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(prefix() + QStringLiteral("/bin/vtpro"), {});
        QVERIFY(program.waitForStarted(10000));
        auto stop = qScopeGuard([&] {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        });
        // The settings came through the installed fetch helper.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/texts/vttxtadd.txt")), 30000);
        QString window;
        Sighting windowShown([&] { return !(window = xdo::mainWindowOf(program.processId())).isEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 30000);
        // The movies come from the publisher, played by the installed Ruffle.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/flashmovs/barbergraphic.swf")),
                                 30000);

        const QMap<QString, int> g = xdo::windowGeometry(window);
        const QRect top(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")),
                        qMin(g.value(QStringLiteral("WIDTH")), 900), 160);
        auto grab = [&] {
            return QGuiApplication::primaryScreen()
                ->grabWindow(0, top.x(), top.y(), top.width(), top.height())
                .toImage();
        };
        QList<int> rows;
        QImage first;
        QTRY_VERIFY_WITH_TIMEOUT((first = grab(), rows = stripRows(first), !rows.isEmpty()), 30000);
        const int row = rows.value(rows.size() / 2);
        auto line = [](const QImage &img, int y) {
            return QByteArray(reinterpret_cast<const char *>(img.constScanLine(y)), img.bytesPerLine());
        };
        const QByteArray before = line(first, row);
        // The stripes move: the same row shows them somewhere else.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QImage now = grab();
                return stripRows(now).contains(row) && line(now, row) != before;
            }(),
            15000);
        QVERIFY(program.state() == QProcess::Running);
    }
};

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
