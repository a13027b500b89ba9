// Closing the window: the question before a non-empty queue is discarded, and
// the four stored settings written whatever the answer.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include "windowtest.h"

// Each test brings the window into a known state, scripts the answers, closes the window and then
// compares the boxes shown with what was stored.
class TestShutdown : public WindowTest {
    Q_OBJECT

    // Hovers n profile links, pressing F1 on each.
    void queue(int n) {
        // Each link carries its own ID, 1 to n. With n = 0 nothing is hovered and the label must
        // read "0".
        for (int i = 1; i <= n; ++i) {
            fx->main()->hover(QStringLiteral("http://net.test/p?friendid=%1").arg(i));
            trigger(QStringLiteral("mnuNumbers"));
        }
        QCOMPARE(text(QStringLiteral("lblCount")), QString::number(n));
    }
    // Opens a second store on the same path, so the value comes from the file and not from what
    // the window's own store holds in memory.
    QString onDisk(const QString &key) const {
        return SettingsStore(fx->store->path()).getSetting(fx->appName(), QStringLiteral("Startup"), key);
    }

private slots:
    void question_data() {
        QTest::addColumn<int>("queued");
        QTest::addColumn<QList<MessageBoxes::Answer>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        // No answer is scripted, since an empty queue must close without a question.
        QTest::newRow("empty queue") << 0 << QList<MessageBoxes::Answer>{} << false << true;
        QTest::newRow("three queued, No") << 3 << QList{MessageBoxes::Answer::No} << true << false;
        QTest::newRow("three queued, Yes") << 3 << QList{MessageBoxes::Answer::Yes} << true << true;
    }
    void question() {
        QFETCH(int, queued);
        QFETCH(QList<MessageBoxes::Answer>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        start();
        queue(queued);
        // The number's box is hidden until the template panel is revealed; the three lists belong
        // to the tool view.
        revealTemplatePanel();
        type(QStringLiteral("txtNmbr"), QStringLiteral("77"));
        trigger(QStringLiteral("mnuVTTool"));
        pick(QStringLiteral("cboSize"), QStringLiteral("16"));
        pick(QStringLiteral("cboFont"), QStringLiteral("Comic Sans MS"));
        pick(QStringLiteral("cboColor"), QStringLiteral("Magenta"));
        // Has to be set before close(), which asks the question while it runs.
        fx->boxes.answers = answers;

        // close() returns false when the window refuses to close, so the result shows whether it
        // stayed.
        QCOMPARE(w->close(), closes);

        QCOMPARE(fx->boxes.shown.size(), asked ? 1 : 0);
        if (asked) {
            const ScriptedBoxes::Shown &box = fx->boxes.shown[0];
            QCOMPARE(box.caption, QStringLiteral("Discard database info?"));
            QCOMPARE(box.text, QStringLiteral("There are friends left in database, Exit anyway?"));
            QCOMPARE(box.buttons, MessageBoxes::Buttons::YesNo);
            QCOMPARE(box.icon, MessageBoxes::Icon::Question);
            // Yes is the preselected button.
            QVERIFY(box.defaultYes);
        }
        // After No the window goes on with its queue untouched.
        if (!closes) {
            QCOMPARE(find<QListWidget>(QStringLiteral("lstOne"))->count(), queued);
            QCOMPARE(text(QStringLiteral("lblCount")), QString::number(queued));
        }
        // Saved in every case, and on disk: the number and the three list indices.
        QCOMPARE(onDisk(QStringLiteral("nbrVar")), QStringLiteral("77"));
        // The lists are stored as zero-based positions and not as texts: 16 is entry 3, Comic Sans
        // MS entry 2 and Magenta entry 6.
        QCOMPARE(onDisk(QStringLiteral("SizeVar")), QStringLiteral("3"));
        QCOMPARE(onDisk(QStringLiteral("FontVar")), QStringLiteral("2"));
        QCOMPARE(onDisk(QStringLiteral("ColorVar")), QStringLiteral("6"));
    }

    // Covers the values that have no list position or no digits, both when saved and when read by
    // the next run.
    void typedSizeAndEmptiedNumber() {
        start();
        trigger(QStringLiteral("mnuVTTool"));
        type(QStringLiteral("cboSize"), QStringLiteral("11"));  // a size of the user's own
        revealTemplatePanel();
        type(QStringLiteral("txtNmbr"), QString());
        QVERIFY(w->close());
        // A size outside the list has no position, so -1 is stored and the typed 11 is not kept.
        QCOMPARE(fx->storedValue(QStringLiteral("SizeVar")), QStringLiteral("-1"));
        QCOMPARE(fx->storedValue(QStringLiteral("nbrVar")), QString());

        // The next run.
        start();
        // The empty text reads back as 0, and -1 leaves the size list without a selection. The
        // queue is not stored, so its count starts at 0.
        QCOMPARE(text(QStringLiteral("txtNmbr")), QStringLiteral("0"));
        QCOMPARE(find<QComboBox>(QStringLiteral("cboSize"))->currentIndex(), -1);
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
    }

    void storeThatCannotBeWritten() {
        start();
        queue(1);
        // The settings file's folder is replaced by a plain file: nothing can be written there.
        const QString folder = QFileInfo(fx->store->path()).absolutePath();
        // The folder has to go first, as a file cannot take its name while it exists.
        QVERIFY(QDir(folder).removeRecursively());
        // Makes sure that the parent folder exists, or the blocking file could not be created.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // One answer is enough: the second box has only an OK button.
        fx->boxes.answers = {MessageBoxes::Answer::No};

        QVERIFY(!w->close());

        // The question comes first and the failure notice second. The failed save does not change
        // the answer: the window stays open after No.
        QCOMPARE(fx->boxes.shown.size(), 2);
        QCOMPARE(fx->boxes.shown[1].caption, QStringLiteral("VTPro3"));
        QCOMPARE(fx->boxes.shown[1].text, QStringLiteral("Vantrel Pro settings could not be saved."));
        QCOMPARE(fx->boxes.shown[1].buttons, MessageBoxes::Buttons::Ok);
    }
};

// The test class lives in this source file, so its .moc is included here.
QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
