// The command line of vtpro and vt-config: --help and --version answer and
// exit before any window or web engine starts, a mistake gets the usage on
// standard error and exit status 2, and the toolkit's own options pass.
#include <QProcess>
#include <QTest>

#include "app/commandline.h"

#ifndef VT_PROGRAM_PATH
#error "VT_PROGRAM_PATH must name the program"
#endif
#ifndef VT_CONFIG_PATH
#error "VT_CONFIG_PATH must name vt-config"
#endif
#ifndef VT_PROJECT_VERSION
#error "VT_PROJECT_VERSION must be the project's version"
#endif

namespace {

// What one finished program run left behind: its exit code and both output streams, kept apart so
// that a test can tell an answer from an error message.
struct Run {
    // -1 stands for a run that didn't start, finish in time or exit normally. It equals neither of
    // the expected codes 0 and 2, so such a run can't pass.
    int exitCode = -1;
    QString out, err;
};

// Without a display and with the X platform forced: a program that got as far
// as its window or the web engine would abort instead of answering.
Run run(const QString &program, const QStringList &args) {
    QProcess p;
    // Starts from the test's own environment, because the programs may need the rest of it, such
    // as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Also false when the program could not be started, so a wrong path ends here as well, with
    // exitCode still -1 and both texts empty.
    if (!p.waitForFinished(20000)) {
        p.kill();
        // Waits for the killed process to end; a QProcess destroyed while its program still runs
        // prints a warning.
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() has no valid meaning, so the exit status is asked first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

using Action = CommandLine::Action;

}  // namespace

// Lets the enum be stored in a test data column. The macro has to stand outside any namespace and
// before the first use of the type in addColumn and QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QStringList{} << Action::Run << QString();
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << QString();
        QTest::newRow("short help") << QStringList{"-h"} << Action::Help << QString();
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << QString();
        // "fusion" has to be taken as the value of -style; read by itself it would be a stray
        // argument and end in an error before --help is reached.
        QTest::newRow("help wins after a toolkit option")
            << QStringList{"-style", "fusion", "--help"} << Action::Help << QString();
        // Covers the forms a toolkit option can take: value in the next word, no value at all, and
        // value after an equals sign with two dashes in front.
        QTest::newRow("toolkit options")
            << QStringList{"-style", "fusion", "-reverse", "--geometry=800x600", "-platform", "xcb"}
            << Action::Run << QString();
        // Words after --webEngineArgs belong to the engine, so the --help there doesn't make the
        // program answer.
        QTest::newRow("engine's own after its separator")
            << QStringList{"--webEngineArgs", "--remote-debugging-port=9222", "--help"} << Action::Run
            << QString();
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << Action::Error << QString("unknown option --frobnicate");
        // --version takes no value, so the whole word is reported as unknown instead of the part
        // after the equals sign being ignored.
        QTest::newRow("version with a value")
            << QStringList{"--version=2"} << Action::Error << QString("unknown option --version=2");
        QTest::newRow("stray argument") << QStringList{"http://example.test/"} << Action::Error
                                        << QString("unexpected argument http://example.test/");
        QTest::newRow("value missing")
            << QStringList{"-style"} << Action::Error << QString("option -style needs a value");
        // -title takes the next word whatever it looks like: --help becomes the title and the
        // program runs.
        QTest::newRow("the value is not read as an option")
            << QStringList{"-title", "--help"} << Action::Run << QString();
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(Action, action);
        QFETCH(QString, error);
        // The parser takes standard strings, without the program's name in front; the rows hold
        // just the arguments too.
        std::vector<std::string> words;
        for (const QString &a : args)
            words.push_back(a.toStdString());
        const CommandLine line = parseCommandLine(words);
        QCOMPARE(line.action, action);
        QCOMPARE(QString::fromStdString(line.error), error);
    }

    // Runs the built programs themselves, where parse checks only the function. Each row fixes
    // both streams completely, so an extra warning on either one fails the test.
    void programsAnswer_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral(VT_PROJECT_VERSION);
        // The expected help comes from the function the programs print from, so rewording the
        // usage needs no change here.
        const QString usage = QString::fromStdString(usageText());
        QTest::newRow("vtpro --version")
            << VT_PROGRAM_PATH << QStringList{"--version"} << 0 << "vtpro (Vantrel Pro) " + version + "\n"
            << QString();
        QTest::newRow("vtpro --help") << VT_PROGRAM_PATH << QStringList{"--help"} << 0 << usage << QString();
        // A mistake prints the same usage as --help, but on standard error after a line that names
        // the fault, and standard output stays empty.
        QTest::newRow("vtpro unknown option") << VT_PROGRAM_PATH << QStringList{"--nope"} << 2 << QString()
                                              << "vtpro: unknown option --nope\n" + usage;
        QTest::newRow("vt-config --version")
            << VT_CONFIG_PATH << QStringList{"--version"} << 0 << "vt-config (Vantrel Pro) " + version + "\n"
            << QString();
    }
    void programsAnswer() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = run(program, args);
        // Standard error is compared first: the comparison that fails ends the test, and a
        // program's own message says more about what went wrong than its exit code.
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, out);
        QCOMPARE(r.exitCode, exitCode);
    }

    // The usage lists every option the program takes, and vt-config's help
    // its keys.
    void helpTexts() {
        const QString usage = QString::fromStdString(usageText());
        QVERIFY(usage.contains("--help") && usage.contains("--version"));
        const Run r = run(VT_CONFIG_PATH, {"--help"});
        QCOMPARE(r.exitCode, 0);
        // Only one key is looked for, not the whole text; if it is missing, the full output is
        // shown with the failure.
        QVERIFY2(r.out.contains("Config PublisherUrl"), qPrintable(r.out));
        QCOMPARE(r.err, QString());
    }
};

// Creates an application object without a GUI, so the test itself runs where there is no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
