// The browser profile's folders: created owner-only, with any missing parents,
// and an existing one narrowed to owner-only.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/browserprofile.h"

class TestPrivateFolder : public QObject {
    Q_OBJECT
    static constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    static QFile::Permissions permissions(const QString &path) {
        // Only the owner, group and other bits (the "user" bits mirror the owner's).
        return QFile::permissions(path) &
               (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    }

private slots:
    void folders_data() {
        QTest::addColumn<QString>("existing");  // made first with 0755, "" for none
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ownerOnly");  // the folders that must end owner-only
        QTest::newRow("three missing levels") << ""
                                              << "a/b/c" << QStringList{"a", "a/b", "a/b/c"};
        QTest::newRow("under an existing parent, which is left as it is") << "a"
                                                                          << "a/b" << QStringList{"a/b"};
        QTest::newRow("an existing wide folder is narrowed") << "a/b"
                                                             << "a/b" << QStringList{"a/b"};
    }
    void folders() {
        QFETCH(QString, existing);
        QFETCH(QString, path);
        QFETCH(QStringList, ownerOnly);
        QTemporaryDir dir;
        const QFile::Permissions wide =
            kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!existing.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkpath(existing));
            QVERIFY(QFile::setPermissions(dir.filePath(existing), wide));
        }
        QVERIFY(makePrivateFolder(dir.filePath(path)));
        for (const QString &f : ownerOnly)
            QCOMPARE(permissions(dir.filePath(f)), kOwnerOnly);
        if (!existing.isEmpty() && existing != path)
            QCOMPARE(permissions(dir.filePath(existing)), wide);
    }

    void fileInTheWay() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("a")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!makePrivateFolder(dir.filePath(QStringLiteral("a/b"))));
        QVERIFY(!makePrivateFolder(dir.filePath(QStringLiteral("a"))));
    }
};

QTEST_MAIN(TestPrivateFolder)
#include "tst_privatefolder.moc"
