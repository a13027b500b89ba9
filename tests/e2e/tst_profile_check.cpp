// The real program checks its browser profile at start: a profile folder that
// is a symbolic link to a folder anyone can write is not used, and a second
// instance doesn't share the first one's profile. Either way the run goes on
// off the record, and the person is told why in a box.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "demoserver.h"
#include "e2e.h"
#include "platform/settingsstore.h"

namespace {

// The visible windows of a process (xdotool), with their names.
QStringList windowNames(qint64 pid) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(5000);
    QStringList names;
    for (const QString &id :
         QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()});
        name.waitForFinished(5000);
        names.append(QString::fromUtf8(name.readAllStandardOutput()).trimmed() + u'#' + id.trimmed());
    }
    return names;
}

// The id of the process's visible window whose name is exactly `name`.
QString windowNamed(qint64 pid, const QString &name) {
    for (const QString &w : windowNames(pid))
        if (w.section(u'#', 0, -2) == name)
            return w.section(u'#', -1);
    return {};
}

}  // namespace

class TestProfileCheck : public QObject {
    Q_OBJECT
    DemoServer server;
    QTemporaryDir home;
    QProcessEnvironment env;
    QList<QProcess *> running;

    QString at(const QString &path) const { return home.filePath(path); }
    // What the program has written to its output so far.
    static QByteArray said(QProcess *program) {
        QByteArray &all = *static_cast<QByteArray *>(program->property("said").value<void *>());
        all += program->readAll();
        return all;
    }

    // Starts the real program and waits until it shows a window.
    QProcess *start() {
        auto *program = new QProcess(this);
        running.append(program);
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::MergedChannels);
        auto *all = new QByteArray;
        program->setProperty("said", QVariant::fromValue(static_cast<void *>(all)));
        connect(program, &QObject::destroyed, [all] { delete all; });
        program->start(QStringLiteral(VT_PROGRAM_PATH), {});
        if (!program->waitForStarted(10000))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !windowNames(program->processId()).isEmpty(); }, 30000))
            return nullptr;
        return program;
    }
    // Waits for the box that tells the person why nothing is kept; its id.
    QString box(QProcess *program) {
        QString id;
        QTest::qWaitFor(
            [&] {
                id = windowNamed(program->processId(), QStringLiteral("Private profile"));
                return !id.isEmpty();
            },
            20000);
        return id;
    }
    static void end(QProcess *program) {
        program->terminate();
        if (!program->waitForFinished(20000)) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start(600));
        for (const char *d : {"home", "config", "data", "cache"})
            QVERIFY(QDir(home.path()).mkpath(QString::fromLatin1(d)));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), at(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), at(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), at(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), at(QStringLiteral("cache")));
        SettingsStore store(at(QStringLiteral("config/Vantrel/registry.ini")));
        const QString app =
            QDir::toNativeSeparators(QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).canonicalPath()) +
            QStringLiteral("\\RegistrySettings");
        store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("PublisherUrl"), server.baseUrl());
        store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("HomeUrl"),
                          server.url(QStringLiteral("/net/home")));
        QVERIFY(store.sync());
    }
    void cleanup() {
        for (QProcess *p : std::as_const(running))
            if (p->state() != QProcess::NotRunning)
                end(p);
        qDeleteAll(running);
        running.clear();
    }

    void linkedProfileIsNotUsed() {
        const QString open = at(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        QVERIFY(QFile::setPermissions(open, QFile::Permissions(0x7777)));
        QVERIFY(QDir().mkpath(at(QStringLiteral("data/Vantrel/Vantrel Pro"))));
        QVERIFY(QFile::link(open, at(QStringLiteral("data/Vantrel/Vantrel Pro/WebEngine"))));
        auto undo =
            qScopeGuard([&] { QFile::remove(at(QStringLiteral("data/Vantrel/Vantrel Pro/WebEngine"))); });

        QProcess *program = start();
        QVERIFY(program);
        QVERIFY(!box(program).isEmpty());
        QTRY_VERIFY2_WITH_TIMEOUT(said(program).contains("is a symbolic link"), said(program).constData(),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/net/home")), 20000);
        end(program);
        // The open folder got nothing of the run.
        QVERIFY(QDir(open).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void secondInstanceRunsOffTheRecord() {
        QProcess *first = start();
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/net/home")), 20000);
        QProcess *second = start();
        QVERIFY(second);
        QVERIFY(!box(second).isEmpty());
        QTRY_VERIFY2_WITH_TIMEOUT(said(second).contains("already running with your browser profile"),
                                  said(second).constData(), 10000);
        // The first one was told nothing: its profile is its own.
        QVERIFY(windowNamed(first->processId(), QStringLiteral("Private profile")).isEmpty());
        QVERIFY(!said(first).contains("private profile"));
        end(second);
        end(first);
        // Once the first has gone, the next instance has the profile again.
        const qsizetype homes = server.requests().count(QStringLiteral("/net/home"));
        QProcess *third = start();
        QVERIFY(third);
        // The reason is written before the window's first page is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().count(QStringLiteral("/net/home")) > homes, 20000);
        QVERIFY(windowNamed(third->processId(), QStringLiteral("Private profile")).isEmpty());
        QVERIFY(!said(third).contains("private profile"));
    }
};

QTEST_MAIN(TestProfileCheck)
#include "tst_profile_check.moc"
