// What a person sees after F1: a short note at the pointer (or beside the count
// label when the link was reached with the keyboard) that takes no focus, shows
// no box and goes by itself; the same text as the count label's accessible
// description; a count label that shows a long count whole.
#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "windowtest.h"

namespace {
const QString kProfile = QStringLiteral("http://net.test/net/profile?friendid=");
}

class TestQueueFeedback : public WindowTest {
    Q_OBJECT
    RecordingBrowser *b = nullptr;

    void startOnMembers() {
        server->setText(QStringLiteral("frid.txt"), QStringLiteral("friendid="));
        start();
        b = fx->main();
        QVERIFY(fx->boxes.shown.isEmpty());
    }
    QLabel *note() const { return w->findChild<QLabel *>(QStringLiteral("lblNote")); }
    QRect noteRect() const { return note()->frameGeometry(); }
    QRect countRect() const {
        auto *count = find<QLabel>(QStringLiteral("lblCount"));
        return {count->mapToGlobal(QPoint(0, 0)), count->size()};
    }

private slots:
    void notes_data() {
        QTest::addColumn<QStringList>("hovered");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("first capture") << QStringList{kProfile + "4711"}
                                       << QStringList{"Queued 4711 (1 waiting)"} << QStringList{"4711"};
        QTest::newRow("duplicate kept and told")
            << QStringList{kProfile + "4711", kProfile + "12", kProfile + "4711"}
            << QStringList{"Queued 4711 (1 waiting)", "Queued 12 (2 waiting)",
                           "Already waiting: 4711 (queued again, 3 waiting)"}
            << QStringList{"4711", "12", "4711"};
        QTest::newRow("no friend ID in the link")
            << QStringList{QStringLiteral("http://net.test/net/help"), QString()}
            << QStringList{"No friend ID in this link", "No friend ID in this link"} << QStringList{};
        QTest::newRow("an unusable ID is no ID")
            << QStringList{kProfile + "12 34"} << QStringList{"No friend ID in this link"} << QStringList{};
    }
    void notes() {
        QFETCH(QStringList, hovered);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, queued);
        startOnMembers();
        QWidget *focused = QApplication::focusWidget();
        for (int i = 0; i < hovered.size(); ++i) {
            b->hover(hovered[i]);
            trigger(QStringLiteral("mnuNumbers"));
            QVERIFY(note()->isVisible());
            QCOMPARE(note()->text(), notes[i]);
            QCOMPARE(find<QLabel>(QStringLiteral("lblCount"))->accessibleDescription(), notes[i]);
        }
        QStringList ids;
        auto *list = find<QListWidget>(QStringLiteral("lstOne"));
        for (int i = 0; i < list->count(); ++i)
            ids << list->item(i)->text();
        QCOMPARE(ids, queued);
        QCOMPARE(text(QStringLiteral("lblCount")), QString::number(queued.size()));
        // Never a box, never the status text, never the focus.
        QVERIFY(fx->boxes.shown.isEmpty());
        QCOMPARE(text(QStringLiteral("txtST")), hovered.last());
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(QApplication::activeWindow(), w);
        // It goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!note()->isVisible(), 4000);
    }

    // F2 to F4 without an ID open nothing and say so in the same note.
    void singleActionWithoutId_data() {
        QTest::addColumn<QString>("item");
        for (const char *item : {"mnuAddFriend", "mnuComment", "mnuMessage"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    void singleActionWithoutId() {
        QFETCH(QString, item);
        startOnMembers();
        const qsizetype before = b->calls.size();
        b->hover(QStringLiteral("http://net.test/net/help"));
        trigger(item);
        QCOMPARE(b->calls.size(), before);
        QVERIFY(note()->isVisible());
        QCOMPARE(note()->text(), QStringLiteral("No friend ID in this link"));
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    // A duplicate's note stays right after the ID behind it left the queue and
    // came back: the waiting IDs are counted, not remembered.
    void duplicateAfterSpeed() {
        startOnMembers();
        b->hover(kProfile + "7");
        trigger(QStringLiteral("mnuNumbers"));
        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
        trigger(QStringLiteral("mnuNumbers"));
        QCOMPARE(note()->text(), QStringLiteral("Queued 7 (1 waiting)"));
        trigger(QStringLiteral("mnuNumbers"));
        QCOMPARE(note()->text(), QStringLiteral("Already waiting: 7 (queued again, 2 waiting)"));
    }

    // At the pointer after a link the pointer reached; beside the count label
    // after one reached with the keyboard (the pointer didn't move).
    void place() {
        startOnMembers();
        w->move(0, 0);  // the count label on the screen
        QTRY_VERIFY(w->frameGeometry().left() >= 0 && w->frameGeometry().left() < 40);
        QWidget *browser = b;
        const QPoint pointer = browser->mapToGlobal(QPoint(browser->width() / 2, browser->height() / 2));
        QCursor::setPos(pointer);
        QTRY_COMPARE(QCursor::pos(), pointer);
        b->hover(kProfile + "1");
        trigger(QStringLiteral("mnuNumbers"));
        QVERIFY(note()->isVisible());
        QVERIFY2((noteRect().topLeft() - pointer).manhattanLength() < 60, "the note is not at the pointer");

        b->hover(kProfile + "2");  // Tab onto the next link: the pointer stays
        trigger(QStringLiteral("mnuNumbers"));
        QCOMPARE(note()->text(), QStringLiteral("Queued 2 (2 waiting)"));
        const QRect count = countRect();
        QVERIFY2(std::abs(noteRect().left() - count.right()) < 20 &&
                     std::abs(noteRect().center().y() - count.center().y()) < 20,
                 qPrintable(QStringLiteral("the note at %1,%2 is not beside the count label at %3,%4 %5x%6")
                                .arg(noteRect().left())
                                .arg(noteRect().top())
                                .arg(count.left())
                                .arg(count.top())
                                .arg(count.width())
                                .arg(count.height())));
    }

    // The count label shows every digit of a six-digit count.
    void longCount_data() {
        QTest::addColumn<QString>("count");
        for (const char *c : {"9", "19999", "100000", "999999"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void longCount() {
        QFETCH(QString, count);
        startOnMembers();
        auto *label = find<QLabel>(QStringLiteral("lblCount"));
        label->setText(QString::number(count.toInt() - 1));
        b->hover(kProfile + "5");
        trigger(QStringLiteral("mnuNumbers"));
        QCOMPARE(label->text(), count);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(count) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 needs %2 px of %3")
                                .arg(count)
                                .arg(QFontMetrics(label->font()).horizontalAdvance(count))
                                .arg(label->contentsRect().width())));
    }
};

QTEST_MAIN(TestQueueFeedback)
#include "tst_queue_feedback.moc"
