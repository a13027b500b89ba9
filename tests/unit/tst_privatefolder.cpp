// The browser profile's folders: created owner-only, with any missing parents,
// and an existing one narrowed to owner-only; the profile's levels checked:
// real folders of the person's own, no symbolic links, writable.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/browserprofile.h"
#include "readonlyfolder.h"

// Builds small folder trees in a temporary folder, calls makePrivateFolder or profileFolderProblem
// on them, and compares the permissions found on disk afterwards. The first function is checked
// for what it creates, narrows and leaves alone, and for refusing when a file is in the way. The
// second is checked for the reason it returns, which is empty when the profile can be used, and
// for leaving a link's target untouched.
class TestPrivateFolder : public QObject {
    Q_OBJECT
    static constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Without the mask a comparison with kOwnerOnly would fail, as Qt also reports the current
    // user's bits.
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
        // The same as mode 0755.
        const QFile::Permissions wide =
            kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // The mode is set explicitly because what mkpath gives depends on the process's umask.
        // Only the last level of "existing" gets it.
        if (!existing.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkpath(existing));
            QVERIFY(QFile::setPermissions(dir.filePath(existing), wide));
        }
        QVERIFY(makePrivateFolder(dir.filePath(path)));
        for (const QString &f : ownerOnly)
            QCOMPARE(permissions(dir.filePath(f)), kOwnerOnly);
        // A parent that was there before must keep its 0755: with "a" existing and "a/b" asked
        // for, only "a/b" becomes private. When both are the same folder it was meant to be
        // narrowed, so this check is left out.
        if (!existing.isEmpty() && existing != path)
            QCOMPARE(permissions(dir.filePath(existing)), wide);
    }

    // The file "a" blocks twice: as the parent of the wanted folder, and as the wanted folder
    // itself.
    void fileInTheWay() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("a")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!makePrivateFolder(dir.filePath(QStringLiteral("a/b"))));
        QVERIFY(!makePrivateFolder(dir.filePath(QStringLiteral("a"))));
    }

    // The profile's levels under the data or cache folder, as found at start.
    void profileFolders_data() {
        QTest::addColumn<QString>("setup");  // what lies there before: "kind path[ -> target]", ";"-separated
        QTest::addColumn<QString>("problem");  // part of the reason; "" when the profile can be used
        QTest::newRow("nothing yet") << ""
                                     << "";
        QTest::newRow("wide folders of the person's own are narrowed") << "dir o;dir o/p;dir o/p/w"
                                                                       << "";
        QTest::newRow("profile folder is a link to an open folder") << "dir o;dir o/p;link o/p/w -> open"
                                                                    << "o/p/w is a symbolic link";
        QTest::newRow("a level above it is a link") << "dir o;link o/p -> open"
                                                    << "o/p is a symbolic link";
        QTest::newRow("a dangling link") << "dir o;link o/p -> gone"
                                         << "o/p is a symbolic link";
        QTest::newRow("profile path is a file") << "dir o;dir o/p;file o/p/w"
                                                << "o/p/w is not a folder";
        QTest::newRow("a level above it is a file") << "file o"
                                                    << "o is not a folder";
        QTest::newRow("the data folder can't be written") << "readonly ."
                                                          << "can't be made";
    }
    void profileFolders() {
        QFETCH(QString, setup);
        QFETCH(QString, problem);
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("base")));
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("open")));
        // "base" stands for the data folder and "open" lies beside it, so a link to "open" leads
        // out of the tree being checked.
        const QString base = tmp.filePath(QStringLiteral("base"));
        const QString open = tmp.filePath(QStringLiteral("open"));
        // All bits for owner, user, group and others: 0x7777 has one hex digit for each of the
        // four, as QFile's flags do.
        const QFile::Permissions anyone = QFile::Permissions(0x7777);
        QVERIFY(QFile::setPermissions(open, anyone));
        const QFile::Permissions wide =
            kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // Has to outlive the loop so that the folder is still read-only during the call below.
        // Declared after tmp, it is destroyed before the temporary tree is removed.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        // An empty setup gives no steps at all. The steps run in order and mkdir makes a single
        // level, so a parent must come before its child.
        for (const QString &step : setup.split(u';', Qt::SkipEmptyParts)) {
            const QString kind = step.section(u' ', 0, 0);
            const QString path = base + u'/' + step.section(u' ', 1, 1);
            if (kind == QLatin1String("dir")) {
                QVERIFY(QDir().mkdir(path));
                QVERIFY(QFile::setPermissions(path, wide));
            } else if (kind == QLatin1String("link")) {
                // In "link o/p -> open" the blanks separate four fields: the kind, the path, the
                // arrow and the target. The target is taken from tmp, not from base; "gone" is
                // never created, which makes that link dangle.
                QVERIFY(QFile::link(tmp.filePath(step.section(u' ', 3, 3)), path));
            } else if (kind == QLatin1String("file")) {
                // Opening for writing creates the file; it is closed, still empty, when f goes out
                // of scope.
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else if (kind == QLatin1String("readonly")) {
                readOnly = std::make_unique<ReadOnlyFolder>(path);
                // If the folder could still be written, the expected refusal would prove nothing,
                // so the row fails here with its own message.
                if (!readOnly->holds())
                    QFAIL("the folder can't be made read-only here");
            }
        }

        const QString got = profileFolderProblem(base, QStringLiteral("o/p/w"));

        if (problem.isEmpty()) {
            QCOMPARE(got, QString());
            // Also holds for "nothing yet": the call itself has to create the three levels, not
            // only look at them.
            for (const char *level : {"o", "o/p", "o/p/w"})
                QCOMPARE(permissions(base + u'/' + QLatin1String(level)), kOwnerOnly);
        } else {
            // The path in the reason shows which level was refused: "o/p is a symbolic link" isn't
            // part of a message about o/p/w.
            QVERIFY2(got.contains(problem), qPrintable(got));
        }
        // Nothing is made or narrowed through a link.
        QVERIFY(QDir(open).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // Adding a bit that is already set changes nothing, so this holds only while others may
        // still write to "open".
        QCOMPARE(permissions(open), permissions(open) | QFile::WriteOther);
    }
};

QTEST_MAIN(TestPrivateFolder)
#include "tst_privatefolder.moc"
