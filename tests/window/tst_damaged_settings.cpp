// The settings file as a person may find it after a crash, a full disk or an
// edit by hand: the window starts with whatever in it can be read, closes
// without a false report, keeps the damaged file aside, and the values the user
// leaves behind come back at the next start exactly as typed.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

#include "demoserver.h"
#include "fakes.h"
#include "platform/inifile.h"
#include "readonlyfolder.h"

namespace {

const QString kStartup = QStringLiteral("Startup");

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QByteArray randomBytes(qsizetype n, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(n, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(out.data()), n / 4);
    return out;
}

QStringList copiesAside(const QString &path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

QFileDevice::Permissions modeBits(const QString &path) {
    return QFile::permissions(path) &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Types the text key by key; characters beyond ASCII come as the key events of
// a keyboard layout that has them, with their text.
void typeText(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
    }
}

// The choices of the last run, as its close left them.
struct Shown {
    QString number;
    int size, font, colour;
};

}  // namespace

Q_DECLARE_METATYPE(Shown)

class TestDamagedSettings : public QObject {
    Q_OBJECT
    DemoServer server;

private slots:
    void initTestCase() { QVERIFY(server.start(240)); }
    void init() { fx = std::make_unique<WindowFixture>(); }
    void cleanup() { fx.reset(); }

    void damagedFile_data();
    void damagedFile();
    void typedNumberRoundTrips_data();
    void typedNumberRoundTrips();
    void readOnlyFolderStillReported();

private:
    // A file as an earlier run left it: the publisher's address, the number 42
    // and the list indices 3, 2 and 5.
    QByteArray earlierRun();
    VTPro3 *startOnFile();
    Shown shown() const;
    void closeWindow();
    std::unique_ptr<WindowFixture> fx;
};

QByteArray TestDamagedSettings::earlierRun() {
    {
        SettingsStore store(fx->store->path());
        store.saveSetting(fx->appName(), QStringLiteral("Config"), QStringLiteral("PublisherUrl"),
                          server.baseUrl());
        store.saveSetting(fx->appName(), kStartup, QStringLiteral("nbrVar"), QStringLiteral("42"));
        store.saveSetting(fx->appName(), kStartup, QStringLiteral("SizeVar"), QStringLiteral("3"));
        store.saveSetting(fx->appName(), kStartup, QStringLiteral("FontVar"), QStringLiteral("2"));
        store.saveSetting(fx->appName(), kStartup, QStringLiteral("ColorVar"), QStringLiteral("5"));
        if (!store.sync())
            return {};
    }
    return readAll(fx->store->path());
}

// A new store on the file, as a new start of the program reads it.
VTPro3 *TestDamagedSettings::startOnFile() {
    fx->store = std::make_unique<SettingsStore>(fx->store->path());
    fx->boxes.shown.clear();
    return fx->make(true);
}

Shown TestDamagedSettings::shown() const {
    return {fx->find<QLineEdit>(QStringLiteral("txtNmbr"))->text(),
            fx->find<QComboBox>(QStringLiteral("cboSize"))->currentIndex(),
            fx->find<QComboBox>(QStringLiteral("cboFont"))->currentIndex(),
            fx->find<QComboBox>(QStringLiteral("cboColor"))->currentIndex()};
}

void TestDamagedSettings::closeWindow() {
    QWidget *window = fx->window;
    QVERIFY(window->close());  // the close event runs the window's unload
}

void TestDamagedSettings::damagedFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Shown>("expected");  // what the start shows
    QTest::addColumn<bool>("damaged");    // a copy is kept aside
    const Shown all{QStringLiteral("42"), 3, 2, 5};
    QTest::newRow("random bytes around") << "random" << all << true;
    QTest::newRow("cut mid-line") << "cut" << Shown{QStringLiteral("0"), 3, 2, 5} << true;
    QTest::newRow("byte-order mark") << "bom" << all << true;
    QTest::newRow("comments") << "comments" << all << true;
    QTest::newRow("wrong section") << "section" << all << false;
    QTest::newRow("50 MB of junk") << "huge" << all << true;
}

void TestDamagedSettings::damagedFile() {
    QFETCH(QString, kind);
    QFETCH(Shown, expected);
    QFETCH(bool, damaged);
    const QString path = fx->store->path();
    const QByteArray good = earlierRun();
    QVERIFY(!good.isEmpty());
    const qsizetype header = good.indexOf('\n') + 1;
    QByteArray text;
    if (kind == u"random")
        text = randomBytes(4096, 7) + "\n" + good + randomBytes(4096, 8);
    else if (kind == u"cut")  // the last line is nbrVar's; cut in its key
        text = good.left(good.lastIndexOf("nbrVar") + 3);
    else if (kind == u"bom")
        text = "\xef\xbb\xbf" + good;
    else if (kind == u"comments")
        text = "# settings of Vantrel Pro\n" + good.left(header) + "; written on close\n" + good.mid(header);
    else if (kind == u"section")
        text = "[Startup]\nnbrVar=99\n\n" + good +
               "\n[%252Fsomewhere%252Felse%255CRegistrySettings]\nStartup\\nbrVar=7\n";
    else if (kind == u"huge")
        text = good + randomBytes(50 << 20, 9);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
    file.close();
    const ini::Values readable = ini::parse(text).values;

    startOnFile();
    QVERIFY2(fx->boxes.shown.isEmpty(), "the publisher's address in the file was not used");
    QVERIFY(!fx->find<QLineEdit>(QStringLiteral("txt1st"))->text().isEmpty());
    const Shown start = shown();
    QCOMPARE(start.number, expected.number);
    QCOMPARE(start.size, expected.size);
    QCOMPARE(start.font, expected.font);
    QCOMPARE(start.colour, expected.colour);
    QVERIFY(copiesAside(path).isEmpty());  // nothing written before the close

    QLineEdit *number = fx->find<QLineEdit>(QStringLiteral("txtNmbr"));
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("77"));
    closeWindow();
    QVERIFY2(fx->boxes.shown.isEmpty(), "closing showed a message");

    const QStringList copies = copiesAside(path);
    QCOMPARE(copies.size(), damaged ? 1 : 0);
    if (damaged) {
        const QString copy = QFileInfo(path).absoluteDir().filePath(copies[0]);
        QVERIFY(readAll(copy) == text);
        QCOMPARE(modeBits(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Every readable value is still in the file, under its own key.
    const ini::Contents after = ini::parse(readAll(path));
    QVERIFY(after.clean);
    for (auto it = readable.begin(); it != readable.end(); ++it)
        QVERIFY2(after.values.contains(it.key()), qPrintable(it.key()));

    startOnFile();
    QVERIFY(fx->boxes.shown.isEmpty());
    const Shown next = shown();
    QCOMPARE(next.number, QStringLiteral("77"));
    QCOMPARE(next.size, expected.size);
    QCOMPARE(next.font, expected.font);
    QCOMPARE(next.colour, expected.colour);
    closeWindow();
    QCOMPARE(copiesAside(path).size(), damaged ? 1 : 0);
}

void TestDamagedSettings::typedNumberRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");    // typed when false
    QTest::addColumn<QString>("shown");  // at the next start, read as a number
    QTest::newRow("line breaks") << QStringLiteral("1\n2\r\n") << true << QStringLiteral("12");
    QTest::newRow("equals") << QStringLiteral("3=4") << false << QStringLiteral("3");
    QTest::newRow("bracket") << QStringLiteral("[5]") << false << QStringLiteral("0");
    QTest::newRow("semicolon") << QStringLiteral("6;7") << false << QStringLiteral("6");
    QTest::newRow("comma, quotes, backslash") << QStringLiteral("8,\"9\"\\") << false << QStringLiteral("8");
    QTest::newRow("hash first") << QStringLiteral("#10") << false << QStringLiteral("0");
    QTest::newRow("at sign first") << QStringLiteral("@11") << false << QStringLiteral("0");
    QTest::newRow("blanks around") << QStringLiteral("  12  ") << false << QStringLiteral("12");
    QTest::newRow("Latin-1 letters") << QStringLiteral("13 äöü ß") << false << QStringLiteral("13");
    QTest::newRow("other scripts") << QStringLiteral("14 € 東京 🙂") << false << QStringLiteral("14");
}

void TestDamagedSettings::typedNumberRoundTrips() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    const QString path = fx->store->path();
    QVERIFY(!earlierRun().isEmpty());
    startOnFile();
    QLineEdit *number = fx->find<QLineEdit>(QStringLiteral("txtNmbr"));
    number->setFocus();
    number->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(number, text);
    }
    const QString inBox = number->text();
    QCOMPARE(inBox, text);
    closeWindow();
    QVERIFY(fx->boxes.shown.isEmpty());

    // On disk exactly as it stood in the box, in a file that reads cleanly.
    QCOMPARE(SettingsStore(path).getSetting(fx->appName(), kStartup, QStringLiteral("nbrVar")), inBox);
    QVERIFY(ini::parse(readAll(path)).clean);

    startOnFile();
    QVERIFY(fx->boxes.shown.isEmpty());
    QCOMPARE(this->shown().number, shown);
    QCOMPARE(this->shown().size, 3);
    QVERIFY(copiesAside(path).isEmpty());
}

void TestDamagedSettings::readOnlyFolderStillReported() {
    // A damaged file in a folder that can't be written: the save message, and
    // the file as it was.
    const QString path = fx->store->path();
    const QByteArray text = "; by hand\n" + earlierRun();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    startOnFile();
    QCOMPARE(shown().number, QStringLiteral("42"));
    ReadOnlyFolder readOnly(QFileInfo(path).absolutePath());
    QVERIFY2(readOnly.holds(), "this file system can't make the folder read-only");
    closeWindow();
    QCOMPARE(fx->boxes.shown.size(), 1);
    QCOMPARE(fx->boxes.shown[0].caption, QStringLiteral("VTPro3"));
    QCOMPARE(fx->boxes.shown[0].text, QStringLiteral("Vantrel Pro settings could not be saved."));
    QCOMPARE(fx->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(readAll(path) == text);
    QVERIFY(copiesAside(path).isEmpty());
}

QTEST_MAIN(TestDamagedSettings)
#include "tst_damaged_settings.moc"
