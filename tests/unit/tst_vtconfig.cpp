// vt-config, the tool that changes the configuration: it reads and writes the
// keys of the settings table under a program folder's application name, and
// refuses any other key.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/settingkeys.h"
#include "platform/settingsstore.h"

#ifndef VT_CONFIG_PATH
#error "VT_CONFIG_PATH must name the vt-config executable"
#endif

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

}  // namespace

class TestVtConfig : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    QString programFolder() const { return home.filePath(QStringLiteral("program")); }
    QString storePath() const { return home.filePath(QStringLiteral("config/Vantrel/registry.ini")); }

    Run vtConfig(const QStringList &args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VT_CONFIG_PATH),
                QStringList{QStringLiteral("--program-folder"), programFolder()} + args);
        Run r;
        if (!p.waitForFinished(10000))
            return r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void tableKeysRoundTrip_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        for (const settingkeys::Key *k : settingkeys::kAll)
            QTest::newRow(qPrintable(k->section + u' ' + k->name)) << QString(k->section) << QString(k->name);
    }
    void tableKeysRoundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QString value = QStringLiteral("value of ") + key;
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
        QVERIFY(r.err.contains(QStringLiteral("Config PublisherUrl")));
        QCOMPARE(r.out, QString());
        // Nothing was written.
        SettingsStore store(storePath());
        QCOMPARE(store.getSetting(settingkeys::appNameFor(programFolder()), args[1], args[2]), QString());
    }
};

QTEST_GUILESS_MAIN(TestVtConfig)
#include "tst_vtconfig.moc"
