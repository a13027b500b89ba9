// The per-user settings store: values by application name, section and key.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/settingkeys.h"
#include "platform/settingsstore.h"

using settingkeys::appNameFor;

// Saves values through one store, syncs them to a file in a temporary folder and reads them back
// through a second store on the same path. Application name, section and key together select a
// value, and changing just one of them must find nothing. The second case makes the file
// impossible to write and expects sync() to say so.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void roundTripAndIsolation() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vantrel/registry.ini"));
        const QString appA = appNameFor(QStringLiteral("/opt/vantrel/bin"));
        const QString appB = appNameFor(QStringLiteral("/home/u/vantrel"));
        const settingkeys::Key &nbr = settingkeys::nbrVar, &size = settingkeys::SizeVar;
        {
            // This store is gone before the next one opens, so what is read later comes from the
            // file.
            SettingsStore store(path);
            QCOMPARE(store.getSetting(appA, nbr.section, nbr.name), QString());
            store.saveSetting(appA, nbr.section, nbr.name, QStringLiteral(" 12ab"));
            store.saveSetting(appA, size.section, size.name, QString());
            QVERIFY(store.sync());
        }
        SettingsStore again(path);
        QCOMPARE(again.getSetting(appA, nbr.section, nbr.name), QStringLiteral(" 12ab"));
        // A saved empty text reads the same as a key never saved.
        QCOMPARE(again.getSetting(appA, size.section, size.name), QString());
        // Another program folder, another section: nothing there.
        QCOMPARE(again.getSetting(appB, nbr.section, nbr.name), QString());
        QCOMPARE(again.getSetting(appA, settingkeys::HomeUrl.section, nbr.name), QString());
    }

    void unwritableStoreReportsFailure() {
        QTemporaryDir dir;
        // A file where the store's folder should be: the settings can't be written.
        QFile blocker(dir.filePath(QStringLiteral("Vantrel")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore store(dir.filePath(QStringLiteral("Vantrel/registry.ini")));
        // saveSetting() gives no result here; the failure shows at sync().
        store.saveSetting(appNameFor(QStringLiteral("x")), settingkeys::nbrVar.section,
                          settingkeys::nbrVar.name, QStringLiteral("v"));
        QVERIFY(!store.sync());
    }
};

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
