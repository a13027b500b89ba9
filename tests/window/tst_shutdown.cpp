// Closing the window: the question before a non-empty queue is discarded, and
// the four stored settings written whatever the answer.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "fakes.h"

namespace {
// Nothing listens here: startup's fetches fail at once and never leave the machine.
const QString kNoPublisher = QStringLiteral("http://127.0.0.1:9");
}  // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void question_data();
    void question();
    void typedSizeAndEmptiedNumber();
    void storeThatCannotBeWritten();

private:
    void queue(int n);
    std::unique_ptr<WindowFixture> fx;
    VTPro3 *w = nullptr;
};

void TestShutdown::init() {
    fx = std::make_unique<WindowFixture>(kNoPublisher);
    w = fx->make(true);
    fx->boxes.shown.clear();  // startup's "not available" box
}

void TestShutdown::cleanup() {
    fx.reset();
}

void TestShutdown::queue(int n) {
    w->idMarker = QStringLiteral("friendid=");
    w->idOffset = 8;
    for (int i = 1; i <= n; ++i) {
        fx->main()->hover(QStringLiteral("http://net.test/p?friendid=%1").arg(i));
        w->mnuNumbers_Click();
    }
}

void TestShutdown::question_data() {
    QTest::addColumn<int>("queued");
    QTest::addColumn<QList<MessageBoxes::Answer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::newRow("empty queue") << 0 << QList<MessageBoxes::Answer>{} << false << true;
    QTest::newRow("three queued, No") << 3 << QList{MessageBoxes::Answer::No} << true << false;
    QTest::newRow("three queued, Yes") << 3 << QList{MessageBoxes::Answer::Yes} << true << true;
}

void TestShutdown::question() {
    QFETCH(int, queued);
    QFETCH(QList<MessageBoxes::Answer>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    queue(queued);
    w->txtNmbr->setText(QStringLiteral("77"));
    w->cboSize->setCurrentIndex(3);
    w->cboFont->setCurrentIndex(2);
    w->cboColor->setCurrentIndex(6);
    fx->boxes.answers = answers;

    QCOMPARE(w->close(), closes);

    QCOMPARE(fx->boxes.shown.size(), asked ? 1 : 0);
    if (asked) {
        const ScriptedBoxes::Shown &box = fx->boxes.shown[0];
        QCOMPARE(box.caption, QStringLiteral("Discard database info?"));
        QCOMPARE(box.text, QStringLiteral("There are friends left in database, Exit anyway?"));
        QCOMPARE(box.buttons, MessageBoxes::Buttons::YesNo);
        QCOMPARE(box.icon, MessageBoxes::Icon::Question);
        QVERIFY(box.defaultYes);
    }
    if (!closes) {
        QCOMPARE(w->lstOne->count(), queued);
        QCOMPARE(w->lblCount->text(), QString::number(queued));
    }
    // Saved in every case, and on disk.
    SettingsStore onDisk(fx->store->path());
    const QString app = fx->appName(), section = QStringLiteral("Startup");
    QCOMPARE(onDisk.getSetting(app, section, QStringLiteral("nbrVar")), QStringLiteral("77"));
    QCOMPARE(onDisk.getSetting(app, section, QStringLiteral("SizeVar")), QStringLiteral("3"));
    QCOMPARE(onDisk.getSetting(app, section, QStringLiteral("FontVar")), QStringLiteral("2"));
    QCOMPARE(onDisk.getSetting(app, section, QStringLiteral("ColorVar")), QStringLiteral("6"));
    QCOMPARE(w->nbrValue, QStringLiteral("77"));
    QCOMPARE(w->sizeValue, QStringLiteral("3"));
}

void TestShutdown::typedSizeAndEmptiedNumber() {
    w->cboSize->setEditText(QStringLiteral("11"));  // a size of the user's own
    w->txtNmbr->clear();
    QVERIFY(w->close());
    QCOMPARE(fx->storedValue(QStringLiteral("SizeVar")), QStringLiteral("-1"));
    QCOMPARE(fx->storedValue(QStringLiteral("nbrVar")), QString());

    // The next run.
    w = fx->make(true);
    QCOMPARE(w->txtNmbr->text(), QStringLiteral("0"));
    QCOMPARE(w->cboSize->currentIndex(), -1);
    QCOMPARE(w->lblCount->text(), QStringLiteral("0"));
}

void TestShutdown::storeThatCannotBeWritten() {
    // The settings file's folder would have to be where a plain file is.
    QFile blocker(fx->dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fx->store = std::make_unique<SettingsStore>(blocker.fileName() + QStringLiteral("/registry.ini"));
    w = fx->make(false);
    queue(1);
    fx->boxes.answers = {MessageBoxes::Answer::No};

    QVERIFY(!w->close());

    QCOMPARE(fx->boxes.shown.size(), 2);
    QCOMPARE(fx->boxes.shown[1].caption, QStringLiteral("VTPro3"));
    QCOMPARE(fx->boxes.shown[1].text, QStringLiteral("Vantrel Pro settings could not be saved."));
    QCOMPARE(fx->boxes.shown[1].buttons, MessageBoxes::Buttons::Ok);
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
