// Downloads on the real engine: an attachment and a PDF are kept in the
// download folder under the name the site suggests, made safe, never over a
// file that is there; a note names the file and shows its folder (only the
// folder) on request; a download cut mid-body leaves no partial file.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include "demoserver.h"
#include "pagedriver.h"

using namespace page;

// Takes the desktop's "open this" requests in place of the desktop.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestDownloads : public QObject {
    Q_OBJECT
    DemoServer server;
    ScriptedPageDialogs dialogs;
    std::unique_ptr<LoneBrowser> lone;
    WebEngineBrowser *b = nullptr;
    QDir folder;
    DesktopOpener desktop;

    QStringList kept() const { return folder.entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QList<QMessageBox *> notes() const {
        QList<QMessageBox *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("downloadNote") && w->isVisible())
                found << static_cast<QMessageBox *>(w);
        return found;
    }
    // The note that came up with `text`, once it is shown.
    QMessageBox *noteSaying(const QString &text) const {
        QMessageBox *note = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QMessageBox *n : notes())
                    if (n->text() == text)
                        note = n;
                return note != nullptr;
            },
            15000);
        return note;
    }
    QString saved(const QString &name) const {
        return QStringLiteral("Saved “%1” in %2.").arg(name, QDir::toNativeSeparators(folder.path()));
    }
    QByteArray contents(const QString &name) const {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString downloadUrl(const QString &name) const {
        return server.url(QStringLiteral("/net/test/download?name=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(name)));
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start(280));
        folder.setPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(folder.path().startsWith(QDir::homePath()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    }
    void init() {
        server.reset();
        folder.removeRecursively();
        desktop.opened.clear();
        lone = std::make_unique<LoneBrowser>(&dialogs);
        b = lone->b;
        QVERIFY(lone->load(server.url(QStringLiteral("/net/home"))));
    }
    void cleanup() {
        for (QMessageBox *n : notes())
            n->close();
        b = nullptr;
        lone.reset();
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // An attachment from a link clicked in the page: saved whole, the note
    // names it, and its button hands the folder, not the file, to the desktop.
    void attachmentIsKept() {
        QVERIFY(js(b, QStringLiteral("var a = document.createElement('a'); a.id = 'get'; a.href = '%1';"
                                     "a.textContent = 'Get it'; a.style = 'display:block;font-size:40px';"
                                     "document.body.prepend(a); true")
                          .arg(downloadUrl(QStringLiteral("report.zip"))))
                    .toBool());
        QVERIFY(clickElement(b, QStringLiteral("get")));
        QMessageBox *note = noteSaying(saved(QStringLiteral("report.zip")));
        QVERIFY(note);
        QCOMPARE(kept(), QStringList{QStringLiteral("report.zip")});
        QVERIFY(contents(QStringLiteral("report.zip")).startsWith("VANTREL-DOWNLOAD\n"));
        QCOMPARE(contents(QStringLiteral("report.zip")).size(), 4096);
        // The page stays as it was.
        QCOMPARE(shownDocument(b), server.url(QStringLiteral("/net/home")));

        auto *show = note->findChild<QPushButton *>(QStringLiteral("showFolder"));
        QVERIFY(show);
        QVERIFY(clickOn(show));
        QTRY_COMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
    }

    void pdfIsKept() {
        b->Navigate(server.url(QStringLiteral("/net/test/paper.pdf")));
        QVERIFY(noteSaying(saved(QStringLiteral("paper.pdf"))));
        QCOMPARE(kept(), QStringList{QStringLiteral("paper.pdf")});
        QVERIFY(contents(QStringLiteral("paper.pdf")).startsWith("%PDF-1.4\n"));
        QVERIFY(desktop.opened.isEmpty());
    }

    // What a hostile site suggests is made safe: nothing outside the folder,
    // no hidden file.
    void hostileNamesAreMadeSafe_data() {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("kept");
        QTest::newRow("folders up") << "../../.bashrc"
                                    << "bashrc";
        QTest::newRow("a folder part") << "a/b"
                                       << "b";
        QTest::newRow("hidden") << ".hidden"
                                << "hidden";
        QTest::newRow("300 characters")
            << QString(300, u'n') + QStringLiteral(".zip") << QString(236, u'n') + QStringLiteral(".zip");
    }
    void hostileNamesAreMadeSafe() {
        QFETCH(QString, suggested);
        QFETCH(QString, kept);
        b->Navigate(downloadUrl(suggested));
        QVERIFY2(noteSaying(saved(kept)), qPrintable(this->kept().join(u',')));
        QCOMPARE(this->kept(), QStringList{kept});
        // Nothing was written beside the folder or in the home folder.
        QVERIFY(!QFileInfo::exists(QDir::home().filePath(QStringLiteral(".bashrc"))));
        QCOMPARE(QDir(folder.filePath(QStringLiteral(".."))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{});
    }

    // The same name twice, and a file that was there before: nothing is
    // written over.
    void sameNameTwice() {
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QFile mine(folder.filePath(QStringLiteral("file.zip")));
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        mine.close();
        b->Navigate(downloadUrl(QStringLiteral("file.zip")));
        QVERIFY(noteSaying(saved(QStringLiteral("file (1).zip"))));
        b->Navigate(downloadUrl(QStringLiteral("file.zip")));
        QVERIFY(noteSaying(saved(QStringLiteral("file (2).zip"))));
        QCOMPARE(kept(), (QStringList{"file (1).zip", "file (2).zip", "file.zip"}));
        QCOMPARE(contents(QStringLiteral("file.zip")), QByteArray("mine"));
        QCOMPARE(contents(QStringLiteral("file (2).zip")).size(), 4096);
    }

    // A download whose connection is cut mid-body: the note says it failed
    // and nothing of it is left in the folder.
    void cutDownloadLeavesNothing() {
        server.setFault(QStringLiteral("/net/test/download"), QStringLiteral("dropmidbody"));
        b->Navigate(downloadUrl(QStringLiteral("cut.zip")));
        QMessageBox *note = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(!notes().isEmpty() && (note = notes().first()), 20000);
        // The engine tries a cut download again a few times before it gives up.
        QVERIFY2(note->text().startsWith(QStringLiteral("“cut")) &&
                     note->text().contains(QStringLiteral(".zip” was not downloaded")),
                 qPrintable(note->text()));
        QVERIFY(!note->findChild<QPushButton *>(QStringLiteral("showFolder")));
        QTRY_COMPARE(kept(), QStringList{});
        server.setFault(QStringLiteral("/net/test/download"), QStringLiteral("clear"));
    }
};

QTEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
