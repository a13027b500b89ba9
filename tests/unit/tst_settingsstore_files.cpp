// The settings store on disk: damaged files kept aside once before they are
// rewritten, failed writes reported and leaving the file alone, two stores on
// one file keeping each other's values, the file owner-only, and the
// temporary files of a killed save removed at the next start.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/settingsstore.h"
#include "readonlyfolder.h"

namespace {

const QFileDevice::Permissions kAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kApp = QStringLiteral("/opt/vantrel\\RegistrySettings");
const QString kStartup = QStringLiteral("Startup");

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The copies kept aside beside `path`, oldest name first.
QStringList copiesAside(const QString &path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A file the store wrote, with a comment line added by hand.
QByteArray damagedFile(const QString &path) {
    {
        SettingsStore store(path);
        store.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("42"));
        store.saveSetting(kApp, kStartup, QStringLiteral("SizeVar"), QStringLiteral("3"));
        if (!store.sync())
            return {};
    }
    const QByteArray damaged = "; kept by hand\n" + readAll(path);
    writeAll(path, damaged);
    return damaged;
}

}  // namespace

class TestSettingsStoreFiles : public QObject {
    Q_OBJECT
private slots:
    void damagedFileKeptAsideOnce();
    void failedWriteLeavesFileAlone_data();
    void failedWriteLeavesFileAlone();
    void twoStoresKeepEachOthersValues();
    void writtenOwnerOnly();
    void leftTempFilesRemoved();
};

void TestSettingsStoreFiles::damagedFileKeptAsideOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    const QByteArray first = damagedFile(path);
    QVERIFY(!first.isEmpty());

    SettingsStore store(path);
    QCOMPARE(store.getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("42"));
    QVERIFY(copiesAside(path).isEmpty());  // reading alone changes nothing
    store.saveSetting(kApp, kStartup, QStringLiteral("FontVar"), QStringLiteral("2"));
    QVERIFY(store.sync());

    QStringList copies = copiesAside(path);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^registry\\.ini\\.damaged-\\d{8}-\\d{6}$"))
                 .match(copies[0])
                 .hasMatch(),
             qPrintable(copies[0]));
    const QString copy = dir.filePath(copies[0]);
    QCOMPARE(readAll(copy), first);
    QCOMPARE(QFile::permissions(copy) & kAll, kOwnerOnly);

    // The rewritten file is clean: later writes make no copy.
    store.saveSetting(kApp, kStartup, QStringLiteral("ColorVar"), QStringLiteral("6"));
    QVERIFY(store.sync());
    SettingsStore other(path);
    other.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("43"));
    QVERIFY(other.sync());
    QCOMPARE(copiesAside(path).size(), 1);
    QVERIFY(!readAll(path).contains("kept by hand"));

    // Damaged again: a copy of its own, beside the first (a number when the
    // second is the same).
    const QByteArray second = readAll(path) + "junk\n";
    writeAll(path, second);
    other.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("44"));
    QVERIFY(other.sync());
    copies = copiesAside(path);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(readAll(dir.filePath(copies[0])), first);
    QCOMPARE(readAll(dir.filePath(copies[1])), second);

    SettingsStore last(path);
    QCOMPARE(last.getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("44"));
    QCOMPARE(last.getSetting(kApp, kStartup, QStringLiteral("SizeVar")), QStringLiteral("3"));
    QCOMPARE(last.getSetting(kApp, kStartup, QStringLiteral("FontVar")), QStringLiteral("2"));
    QCOMPARE(last.getSetting(kApp, kStartup, QStringLiteral("ColorVar")), QStringLiteral("6"));
}

void TestSettingsStoreFiles::failedWriteLeavesFileAlone_data() {
    QTest::addColumn<bool>("damaged");
    QTest::newRow("clean file") << false;
    QTest::newRow("damaged file") << true;
}

void TestSettingsStoreFiles::failedWriteLeavesFileAlone() {
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Vantrel"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/registry.ini");
    const QByteArray before = damagedFile(path);
    if (!damaged)
        writeAll(path, before.mid(before.indexOf('\n') + 1));
    const QByteArray onDisk = readAll(path);

    SettingsStore store(path);
    store.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("7"));
    {
        ReadOnlyFolder readOnly(folder);
        QVERIFY2(readOnly.holds(), "this file system can't make the folder read-only");
        QVERIFY(!store.sync());
    }
    QCOMPARE(readAll(path), onDisk);
    QVERIFY(copiesAside(path).isEmpty());
    // The value is still to be written, and is once the folder can be written.
    QCOMPARE(store.getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("7"));
    QVERIFY(store.sync());
    QCOMPARE(SettingsStore(path).getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("7"));
    QCOMPARE(copiesAside(path).size(), damaged ? 1 : 0);
}

void TestSettingsStoreFiles::twoStoresKeepEachOthersValues() {
    // Two instances of the program, each closing with its own values.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    const QString otherApp = QStringLiteral("/home/u/vantrel\\RegistrySettings");
    SettingsStore a(path), b(path);
    a.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("1"));
    a.saveSetting(kApp, kStartup, QStringLiteral("SizeVar"), QStringLiteral("2"));
    b.saveSetting(otherApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("3"));
    b.saveSetting(kApp, kStartup, QStringLiteral("SizeVar"), QStringLiteral("4"));
    QVERIFY(a.sync());
    QVERIFY(b.sync());
    SettingsStore read(path);
    QCOMPARE(read.getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("1"));
    QCOMPARE(read.getSetting(otherApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("3"));
    QCOMPARE(read.getSetting(kApp, kStartup, QStringLiteral("SizeVar")),
             QStringLiteral("4"));  // the later write
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestSettingsStoreFiles::writtenOwnerOnly() {
    // A new file, and one that an older version left readable by everyone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    for (const QByteArray &before : {QByteArray(), QByteArray("[x]\nk=1\n")}) {
        if (!before.isEmpty()) {
            writeAll(path, before);
            QVERIFY(
                QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        SettingsStore store(path);
        store.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("5"));
        QVERIFY(store.sync());
        QCOMPARE(QFile::permissions(path) & kAll, kOwnerOnly);
    }
}

void TestSettingsStoreFiles::leftTempFilesRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    {
        SettingsStore store(path);
        store.saveSetting(kApp, kStartup, QStringLiteral("nbrVar"), QStringLiteral("5"));
        QVERIFY(store.sync());
    }
    // What a save killed before its rename leaves, and names that are not that.
    const QStringList left{QStringLiteral("registry.ini.aB3xYz"), QStringLiteral("registry.ini.Q09kLm")};
    const QStringList kept{QStringLiteral("registry.ini.damaged-20260101-120000"),
                           QStringLiteral("registry.ini.bak"), QStringLiteral("registry.ini.a-b.cd"),
                           QStringLiteral("other.ini.aB3xYz")};
    for (const QString &name : left + kept)
        writeAll(dir.filePath(name), "[Startup]\nnbrVar=9\n");

    // While another instance saves (it holds the lock), its file is its own.
    {
        QLockFile saving(path + QStringLiteral(".lock"));
        QVERIFY(saving.tryLock(0));
        SettingsStore during(path);
        for (const QString &name : left)
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    }

    SettingsStore store(path);
    QCOMPARE(store.getSetting(kApp, kStartup, QStringLiteral("nbrVar")), QStringLiteral("5"));
    for (const QString &name : left)
        QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    QVERIFY(QFile::exists(path));
}

QTEST_MAIN(TestSettingsStoreFiles)
#include "tst_settingsstore_files.moc"
