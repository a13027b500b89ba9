// The real program started from a folder without its fetch helper beside it:
// the person is told that the installation is incomplete, not that the
// network is down, and the window still comes up on the home page.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "demoserver.h"
#include "e2e.h"
#include "platform/settingsstore.h"

#ifndef VT_PROGRAM_PATH
#error "VT_PROGRAM_PATH must name the program"
#endif

namespace {

// Also serves as the title pattern for xdotool, which works because it holds no character with a
// special meaning in a regular expression.
const QString kBoxCaption = QStringLiteral("Vantrel Pro: installation error");
// Looked for in standard error as one exact piece, so even the two spaces before the last sentence
// must match the program's output.
const QString kMessage = QStringLiteral(
    "Vantrel Pro is not installed completely: its fetch helper vt-fetch is missing beside the program. "
    "Install Vantrel Pro again.  Vantrel Pro settings not available!");

// The visible windows of the process whose title matches the pattern (a
// regular expression, as xdotool takes it).
QStringList windowsOf(const QProcess &program, const QString &titlePattern) {
    // With --all a window must match both the process and the title; xdotool otherwise accepts
    // either one. A search that finds nothing or times out gives an empty list, so callers can
    // poll with this.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"),
                  titlePattern});
    search.waitForFinished(5000);
    // xdotool prints one window ID per line: "12\n34\n" gives 12 and 34, and the empty part after
    // the last newline is dropped.
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString namesOf(const QStringList &windows) {
    QStringList names;
    for (const QString &w : windows) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w});
        name.waitForFinished(5000);
        names << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }
    return names.join(QStringLiteral(" | "));
}

}  // namespace

class TestInstallation : public QObject {
    Q_OBJECT

private slots:
    void missingHelperIsAnInstallationError() {
        DemoServer server;
        QVERIFY(server.start(120));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *d : {"bin", "home", "config", "data", "cache"})
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(d)));
        // The program alone: no vt-fetch beside it, one level up or in libexec.
        const QString program = dir.filePath(QStringLiteral("bin/vtpro"));
        QVERIFY(QFile::copy(QStringLiteral(VT_PROGRAM_PATH), program));
        // The start below needs the owner's execute bit; it is added to whatever permissions the
        // copy has.
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        {
            // The file lies under the folder that XDG_CONFIG_HOME names below. The block closes
            // the store before the program starts.
            SettingsStore store(dir.filePath(QStringLiteral("config/Vantrel/registry.ini")));
            // The section is named after the program's folder with symbolic links resolved: a copy
            // in /tmp/x/bin gets "/tmp/x/bin\RegistrySettings".
            const QString app = QDir::toNativeSeparators(QFileInfo(program).canonicalPath()) +
                                QStringLiteral("\\RegistrySettings");
            // Both addresses lead to the demo server, so its request list shows what the program
            // did and did not ask for.
            store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("PublisherUrl"),
                              server.baseUrl());
            store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("HomeUrl"),
                              server.url(QStringLiteral("/net/home")));
            QVERIFY(store.sync());
        }
        // Starting from the test's own environment keeps the display, so xdotool and the program
        // share one screen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));

        QProcess vtpro;
        vtpro.setProcessEnvironment(env);
        QByteArray errors;
        // Reading empties the process's buffer, so the output is gathered in errors for the checks
        // further down.
        connect(&vtpro, &QProcess::readyReadStandardError, this,
                [&] { errors += vtpro.readAllStandardError(); });
        vtpro.start(program, {});
        QVERIFY(vtpro.waitForStarted(10000));
        // A failed QVERIFY returns at once, and this guard then ends the program. Declared after
        // errors, it runs while the handler can still append to it.
        auto end = qScopeGuard([&] {
            vtpro.kill();
            vtpro.waitForFinished(10000);
        });

        // The box says what is wrong, and so does standard error.
        QStringList box;
        // The condition also stores the IDs it found, as box.first() is needed later to activate
        // the box.
        QVERIFY(QTest::qWaitFor([&] { return !(box = windowsOf(vtpro, kBoxCaption)).isEmpty(); }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(errors).contains(kMessage), 10000);
        QVERIFY(!server.requests().contains(QStringLiteral("/texts/vttxtadd.txt")));

        // Once the person has read it, the window opens on the home page and
        // no second box about the network follows.
        QVERIFY(xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box.first()}));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QVERIFY2(QTest::qWaitFor([&] { return windowsOf(vtpro, kBoxCaption).isEmpty(); }, 10000),
                 qPrintable(namesOf(windowsOf(vtpro, QStringLiteral(".")))));
        QStringList window;
        // The anchors matter: without them the pattern would also match the error box, whose
        // caption begins with the same words.
        QVERIFY(QTest::qWaitFor(
            [&] { return !(window = windowsOf(vtpro, QStringLiteral("^Vantrel Pro$"))).isEmpty(); }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/net/home")), 30000);
        const QStringList others = windowsOf(vtpro, QStringLiteral("VTPro3"));
        QVERIFY2(others.isEmpty(), qPrintable(namesOf(others)));
        QVERIFY2(!errors.contains("Internet Connx."), errors.constData());

        QVERIFY(xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.first()}));
        QVERIFY(xdo::key(QStringLiteral("alt+F4")));
        QVERIFY(vtpro.waitForFinished(20000));
        // Picks up what the handler has not yet read, so the failure message below is complete.
        errors += vtpro.readAllStandardError();
        // The exit code means something only after a normal exit, so both are checked.
        QVERIFY2(vtpro.exitStatus() == QProcess::NormalExit && vtpro.exitCode() == 0, errors.constData());
        // The program has already ended by itself, so there is nothing left to kill.
        end.dismiss();
    }
};

QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
