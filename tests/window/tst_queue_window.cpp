// The queue window (Tools, "Queue..."): it shows the waiting IDs in order and
// follows F1 and Speed live without holding the main window; Delete and Clear
// correct the queue, Shift+F1 takes the last capture back. The count label and
// the template panel's list follow every change, and Speed goes on from there.
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "windowtest.h"

namespace {
const QString kProfile = QStringLiteral("http://net.test/net/profile?friendid=");
const QString kAddPrefix = QStringLiteral("http://net.test/net/addfriend?friendID=");
}  // namespace

class TestQueueWindow : public WindowTest {
    Q_OBJECT
    RecordingBrowser *b = nullptr;

    void startWith(const QStringList &ids) {
        server->setText(QStringLiteral("frid.txt"), QStringLiteral("friendid="));
        server->setText(QStringLiteral("vttxtadd.txt"), kAddPrefix);
        start();
        b = fx->main();
        for (const QString &id : ids)
            capture(id);
    }
    void capture(const QString &id) {
        b->hover(kProfile + id);
        trigger(QStringLiteral("mnuNumbers"));
    }
    QDialog *openQueue() {
        trigger(QStringLiteral("mnuQueue"));
        auto *dialog = w->findChild<QDialog *>(QStringLiteral("frmQueue"));
        // The window is active (so Del reaches it) once the test goes on.
        if (dialog && !QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            return nullptr;
        return dialog;
    }
    QTableView *view() const { return w->findChild<QTableView *>(QStringLiteral("lstQueue")); }
    // The IDs in the rows the view lays out (one per section of its row header).
    QStringList shown() const {
        QStringList out;
        for (int row = 0; row < view()->verticalHeader()->count(); ++row)
            out << view()->model()->index(row, 0).data().toString();
        return out;
    }
    QStringList panelList() const {
        QStringList out;
        auto *list = find<QListWidget>(QStringLiteral("lstOne"));
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The queue as the window, the template panel and the count label show it.
    void expectQueue(const QStringList &ids) {
        QCOMPARE(shown(), ids);
        QCOMPARE(panelList(), ids);
        QCOMPARE(text(QStringLiteral("lblCount")), QString::number(ids.size()));
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect r = view()->visualRect(view()->model()->index(row, 0));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    QString note() const { return w->findChild<QLabel *>(QStringLiteral("lblNote"))->text(); }

private slots:
    void followsCaptureAndSpeedLive() {
        startWith({"1", "2"});
        QDialog *dialog = openQueue();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isModal());
        expectQueue({"1", "2"});
        QVERIFY(view()->hasFocus());
        // The main window goes on working while the queue window shows.
        capture("3");
        expectQueue({"1", "2", "3"});
        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(b->navigations().last(), kAddPrefix + "1");
        expectQueue({"2", "3"});
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblQueue"))->text(),
                 QStringLiteral("2 waiting, the next one first:"));
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    // Delete removes the selected IDs, with the mouse and the Del key alike;
    // Speed then opens the next one that is left.
    void deleteSelected() {
        startWith({"1", "2", "3", "4", "5"});
        QVERIFY(openQueue());
        clickRow(1);
        clickRow(3, Qt::ControlModifier);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdQDelete")), Qt::LeftButton);
        expectQueue({"1", "3", "5"});
        // The row after the removed one is current, so Del goes on there.
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Delete);
        expectQueue({"1", "3"});
        QTest::keyClick(view(), Qt::Key_End);
        QTest::keyClick(view(), Qt::Key_Home);
        QTest::keyClick(view(), Qt::Key_Delete);
        expectQueue({"3"});
        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(b->navigations().last(), kAddPrefix + "3");
        expectQueue({});
        QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("cmdQDelete"))->isEnabled());
    }

    void clearAsksFirst() {
        startWith({"1", "2", "3"});
        QVERIFY(openQueue());
        auto *clear = w->findChild<QPushButton *>(QStringLiteral("cmdQClear"));
        fx->boxes.answers = {MessageBoxes::Answer::No};
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].text, QStringLiteral("Remove all 3 waiting IDs from the queue?"));
        QCOMPARE(fx->boxes.shown[0].buttons, MessageBoxes::Buttons::YesNo);
        QVERIFY(!fx->boxes.shown[0].defaultYes);
        expectQueue({"1", "2", "3"});
        fx->boxes.answers = {MessageBoxes::Answer::Yes};
        QTest::mouseClick(clear, Qt::LeftButton);
        expectQueue({});
        QVERIFY(!clear->isEnabled());
        // The queue goes on from nothing.
        capture("9");
        expectQueue({"9"});
    }

    // Shift+F1 takes back exactly the ID the last F1 added, also when the same ID
    // waits further up, and only while it still waits.
    void takeBack_data() {
        QTest::addColumn<QStringList>("captured");
        QTest::addColumn<int>("speedClicks");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("said");
        QTest::newRow("the last one")
            << QStringList{"1", "2"} << 0 << QStringList{"1"} << QStringLiteral("Taken back: 2 (1 waiting)");
        QTest::newRow("the last of two alike") << QStringList{"7", "8", "7"} << 0 << QStringList{"7", "8"}
                                               << QStringLiteral("Taken back: 7 (2 waiting)");
        QTest::newRow("after Speed took others") << QStringList{"1", "2", "3"} << 1 << QStringList{"2"}
                                                 << QStringLiteral("Taken back: 3 (1 waiting)");
        QTest::newRow("already sent")
            << QStringList{"1"} << 1 << QStringList{} << QStringLiteral("Nothing to take back");
        QTest::newRow("nothing captured")
            << QStringList{} << 0 << QStringList{} << QStringLiteral("Nothing to take back");
    }
    void takeBack() {
        QFETCH(QStringList, captured);
        QFETCH(int, speedClicks);
        QFETCH(QStringList, left);
        QFETCH(QString, said);
        startWith(captured);
        for (int i = 0; i < speedClicks; ++i)
            click(QStringLiteral("cmdAddOne"));
        trigger(QStringLiteral("mnuTakeBack"));
        QCOMPARE(panelList(), left);
        QCOMPARE(text(QStringLiteral("lblCount")), QString::number(left.size()));
        QCOMPARE(note(), said);
        // Only once.
        trigger(QStringLiteral("mnuTakeBack"));
        QCOMPARE(panelList(), left);
        QCOMPARE(note(), QStringLiteral("Nothing to take back"));
        if (!captured.isEmpty() && left.isEmpty() == false) {
            // F1 again makes a new last capture.
            capture("42");
            trigger(QStringLiteral("mnuTakeBack"));
            QCOMPARE(panelList(), left);
        }
    }
};

QTEST_MAIN(TestQueueWindow)
#include "tst_queue_window.moc"
