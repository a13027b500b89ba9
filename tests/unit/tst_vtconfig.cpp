// vt-config, the tool that changes the configuration: it reads and writes the
// keys of the settings table under a program folder's application name, and
// refuses any other key; the access code is written as a salted hash from
// standard input.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/keptsettings.h"
#include "core/accesscode.h"
#include "core/settingkeys.h"
#include "platform/settingsstore.h"

#ifndef VT_CONFIG_PATH
#error "VT_CONFIG_PATH must name the vt-config executable"
#endif

namespace {

// Runs the vt-config executable as a child process and checks its exit code, its output and what
// it left in the settings file. vtConfig() starts each run with the same program folder and a
// configuration folder inside a temporary one, and returns a Run. The tests then open a
// SettingsStore on that same file, to read what the tool wrote or to prepare what it should print.
// The temporary folder lasts for the whole test object, so values stored by one test are still
// there for the next.
struct Run {
    // Stays -1 when the tool can't be started, crashes or runs out of time, so a test that expects
    // a refusal (above 0, or 2) doesn't take a crash for one.
    int exitCode = -1;
    QString out, err;
};

}  // namespace

class TestVtConfig : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    // Just a name to derive the application name from; the folder itself isn't created here.
    QString programFolder() const { return home.filePath(QStringLiteral("program")); }
    // Has to agree with the XDG_CONFIG_HOME that vtConfig() sets, or the tests would look at a
    // different file from the tool's.
    QString storePath() const { return home.filePath(QStringLiteral("config/Vantrel/registry.ini")); }

    Run vtConfig(const QStringList &args, const QByteArray &input = {}) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is passed on; replacing this one variable keeps the user's
        // own settings out of the test.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VT_CONFIG_PATH),
                QStringList{QStringLiteral("--program-folder"), programFolder()} + args);
        p.write(input);
        // Ends the tool's standard input once the bytes are written; a tool reading to the end
        // would otherwise wait until the timeout.
        p.closeWriteChannel();
        Run r;
        if (!p.waitForFinished(10000))
            return r;
        // After a crash exitCode() means nothing, so it isn't passed on.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void tableKeysRoundTrip_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // The rows come from the table itself, so a key added to kAll is tested without a change
        // here.
        for (const settingkeys::Key *k : settingkeys::kAll)
            QTest::newRow(qPrintable(k->section + u' ' + k->name)) << QString(k->section) << QString(k->name);
    }
    void tableKeysRoundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        // The hash key refuses a value that is no hash, as accessCode() shows, so it gets a real
        // one; the other keys take any text.
        const QString value = key == settingkeys::AccessCodeHash.name
                                  ? accesscode::hashFor(QStringLiteral("x"))
                                  : QStringLiteral("value of ") + key;
        const Run set = vtConfig({QStringLiteral("set"), section, key, value});
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.err, QString());
        const Run get = vtConfig({QStringLiteral("get"), section, key});
        QCOMPARE(get.exitCode, 0);
        QCOMPARE(get.out, value + u'\n');
        // Where the program reads it: under its own folder's application name.
        SettingsStore store(storePath());
        QCOMPARE(store.getSetting(settingkeys::appNameFor(programFolder()), section, key), value);
    }

    // Section and key must match as a pair and in case: PublisherUrl is known under Config, but
    // not under Startup or config.
    void otherKeysRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("set, unknown key") << QStringList{"set", "Config", "HomeURL", "http://x.test"};
        QTest::newRow("set, key in the other section") << QStringList{"set", "Startup", "PublisherUrl", "x"};
        QTest::newRow("set, unknown section") << QStringList{"set", "config", "PublisherUrl", "x"};
        QTest::newRow("get, unknown key") << QStringList{"get", "Startup", "nbr"};
    }
    void otherKeysRefused() {
        QFETCH(QStringList, args);
        const Run r = vtConfig(args);
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains(QStringLiteral("unknown key")), qPrintable(r.err));
        // The message also lists the keys that are accepted.
        QVERIFY(r.err.contains(QStringLiteral("Config PublisherUrl")));
        QCOMPARE(r.out, QString());
        // Nothing was written.
        SettingsStore store(storePath());
        QCOMPARE(store.getSetting(settingkeys::appNameFor(programFolder()), args[1], args[2]), QString());
    }

    // The kept set as the program wrote it, texts quoted so that line breaks
    // and blanks show; none when it is damaged.
    void keptSettings() {
        QCOMPARE(vtConfig({"kept"}).out, QStringLiteral("no settings kept\n"));
        const QString app = settingkeys::appNameFor(programFolder());
        QStringList texts{
            "https://a.test/add?id=", "", "two\nlines \"q\"", "https://a.test/", "id=", "1", " s "};
        {
            SettingsStore store(storePath());
            // The time is given in UTC so that the expected line doesn't depend on the machine's
            // time zone.
            kept::save(store, app, {texts, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC)});
            QVERIFY(store.sync());
        }
        const Run r = vtConfig({"kept"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("arrived 2026-05-04T03:02:01.000Z\n"
                                       "vttxtadd \"https://a.test/add?id=\"\n"
                                       "vttxtcmt \"\"\n"
                                       "vttxtmsg \"two\\nlines \\\"q\\\"\"\n"
                                       "vttxthom \"https://a.test/\"\n"
                                       "frid \"id=\"\n"
                                       "nmbro2 \"1\"\n"
                                       "VTTXTgoogle \" s \"\n"));
        {
            SettingsStore store(storePath());
            // Changes one text, from "1" to "2", without going through kept::save(); the whole set
            // then counts as damaged and none of it is printed.
            store.saveSetting(app, settingkeys::kKeptSection, settingkeys::kKeptTexts[5],
                              QStringLiteral("2"));
            QVERIFY(store.sync());
        }
        QCOMPARE(vtConfig({"kept"}).out, QStringLiteral("no settings kept\n"));
    }

    // The code from standard input becomes a salted hash under the new key;
    // the older bare SHA-256 goes, and setting the older key on its own takes
    // the hash away again.
    void accessCode() {
        const QString app = settingkeys::appNameFor(programFolder());
        const settingkeys::Key &hash = settingkeys::AccessCodeHash, &old = settingkeys::AccessCodeSha256;
        // The older key is stored first so that set-access-code has something to remove.
        QCOMPARE(vtConfig({"set", old.section, old.name,
                           "41ce7d3acc1d625b0dc70d46e9b6b3737b4496dda3303f6b0781634381a3bd6a"})
                     .exitCode,
                 0);
        const Run set = vtConfig({"set-access-code"}, "other code\n");
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.out + set.err, QString());
        QString first;
        {
            SettingsStore store(storePath());
            first = store.getSetting(app, hash.section, hash.name);
            QVERIFY2(accesscode::matches(first, QStringLiteral("other code")), qPrintable(first));
            // The line end that came with the input isn't part of the code.
            QVERIFY(!accesscode::matches(first, QStringLiteral("other code\n")));
            // hasSetting() is needed here: getSetting() gives an empty text for a missing key as
            // well as for an empty value.
            QVERIFY(!store.hasSetting(app, old.section, old.name));
            QVERIFY(!store.path().isEmpty());
            QCOMPARE(QFile::permissions(store.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                     QFileDevice::Permissions());
        }
        // Each hash has a salt of its own.
        QCOMPARE(vtConfig({"set-access-code"}, "other code").exitCode, 0);
        const QString second = SettingsStore(storePath()).getSetting(app, hash.section, hash.name);
        QVERIFY(accesscode::matches(second, QStringLiteral("other code")));
        // Both texts match the same code yet differ, so hashes can't be compared as text;
        // accesscode::matches() has to be used.
        QVERIFY(second != first);

        // Refused: an empty code, a hash key value that is no hash.
        QCOMPARE(vtConfig({"set-access-code"}, "\n").exitCode, 2);
        QCOMPARE(vtConfig({"set", hash.section, hash.name, "806.qkz"}).exitCode, 2);
        // Neither refusal touched the stored hash.
        QCOMPARE(SettingsStore(storePath()).getSetting(app, hash.section, hash.name), second);

        QCOMPARE(vtConfig({"set", old.section, old.name, "0123"}).exitCode, 0);
        SettingsStore store(storePath());
        QVERIFY(!store.hasSetting(app, hash.section, hash.name));
        QCOMPARE(store.getSetting(app, old.section, old.name), QStringLiteral("0123"));
    }
};

QTEST_GUILESS_MAIN(TestVtConfig)
#include "tst_vtconfig.moc"
