// The per-user settings store: values by application name, section and key.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/settingsstore.h"

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void roundTripAndIsolation() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vantrel/registry.ini"));
        const QString appA = QStringLiteral("/opt/vantrel/bin\\RegistrySettings");
        const QString appB = QStringLiteral("/home/u/vantrel\\RegistrySettings");
        {
            SettingsStore store(path);
            QCOMPARE(store.getSetting(appA, QStringLiteral("Startup"), QStringLiteral("nbrVar")), QString());
            store.saveSetting(appA, QStringLiteral("Startup"), QStringLiteral("nbrVar"),
                              QStringLiteral(" 12ab"));
            store.saveSetting(appA, QStringLiteral("Startup"), QStringLiteral("SizeVar"), QString());
            QVERIFY(store.sync());
        }
        SettingsStore again(path);
        QCOMPARE(again.getSetting(appA, QStringLiteral("Startup"), QStringLiteral("nbrVar")),
                 QStringLiteral(" 12ab"));
        QCOMPARE(again.getSetting(appA, QStringLiteral("Startup"), QStringLiteral("SizeVar")), QString());
        // Another program folder, another section: nothing there.
        QCOMPARE(again.getSetting(appB, QStringLiteral("Startup"), QStringLiteral("nbrVar")), QString());
        QCOMPARE(again.getSetting(appA, QStringLiteral("Config"), QStringLiteral("nbrVar")), QString());
    }

    void unwritableStoreReportsFailure() {
        QTemporaryDir dir;
        // A file where the store's folder should be: the settings can't be written.
        QFile blocker(dir.filePath(QStringLiteral("Vantrel")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore store(dir.filePath(QStringLiteral("Vantrel/registry.ini")));
        store.saveSetting(QStringLiteral("x\\RegistrySettings"), QStringLiteral("Startup"),
                          QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(!store.sync());
    }
};

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
