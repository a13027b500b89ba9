// The friend queue in the real window with a recording browser: capture with
// F1, the Speed button in its three modes, F2/F3/F4 and the template panel.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/twips.h"
#include "fakes.h"

namespace {

const QString kProfile = QStringLiteral("http://net.test/net/profile?friendid=");
const QString kAddPrefix = QStringLiteral("http://net.test/net/addfriend?friendID=");
const QString kComPrefix = QStringLiteral("http://net.test/net/comment?friendID=");
const QString kMsgPrefix = QStringLiteral("http://net.test/net/message?friendID=");

const QString kAddEmpty = QStringLiteral(
    "No more to add!  Mouse over potential friend then use the keyboard <F1> key to add them to database.  "
    "Add as many as you'd like, then click the [Speed Add] button to quickly convert the database of "
    "potential friends.");
const QString kComEmpty = QStringLiteral(
    "No more to Comment!  Mouse over friend then use the keyboard <F1> key to add them to database.  Add as "
    "many as you'd like, then click the [Speed Com] button to quickly convert the database of friends "
    "Comments.");
const QString kMsgEmpty = QStringLiteral(
    "No more to Message!  Mouse over friend then use the keyboard <F1> key to add them to database.  Add as "
    "many as you'd like, then click the [Speed Msg] button to quickly convert the database of friends "
    "Messages.");

QStringList items(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

class TestQueue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void capture_data();
    void capture();
    void speedComCycle();
    void modeSwitchAndEditedPrefix();
    void emptyQueueMessage_data();
    void emptyQueueMessage();
    void modeChecksAndCaption_data();
    void modeChecksAndCaption();
    void singleProfile_data();
    void singleProfile();
    void revealByAccessCode_data();
    void revealByAccessCode();
    void revealByEnter();
    void configuredAccessCode();
    void expandClsRevealKeepsWidth();

private:
    // Hovers a link and presses F1.
    void capture(const QString &status);
    void triggerF1() { w->mnuNumbers->trigger(); }
    std::unique_ptr<WindowFixture> fx;
    VTPro3 *w = nullptr;
    RecordingBrowser *b = nullptr;
};

void TestQueue::init() {
    fx = std::make_unique<WindowFixture>();
    w = fx->make(false);
    b = fx->main();
    // What the publisher's remote settings supply.
    w->idMarker = QStringLiteral("friendid=");
    w->idOffset = 8;
    w->txt1st->setText(kAddPrefix);
    w->txt2nd->setText(kComPrefix);
    w->txt3rd->setText(kMsgPrefix);
    b->Navigate(QStringLiteral("http://net.test/net/members?page=1"));
    b->calls.clear();
}

void TestQueue::cleanup() {
    fx.reset();
    w = nullptr;
    b = nullptr;
}

void TestQueue::capture(const QString &status) {
    b->hover(status);
    triggerF1();
}

void TestQueue::capture_data() {
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QStringList>("hovered");
    QTest::addColumn<QStringList>("queued");

    const QString m = QStringLiteral("friendid=");
    QTest::newRow("one profile link") << m << QStringList{kProfile + "12345"} << QStringList{"12345"};
    QTest::newRow("same link twice") << m << QStringList{kProfile + "7", kProfile + "7"}
                                     << QStringList{"7", "7"};
    QTest::newRow("capture order kept")
        << m << QStringList{kProfile + "3", kProfile + "1", kProfile + "2"} << QStringList{"3", "1", "2"};
    QTest::newRow("text after the id") << m << QStringList{kProfile + "5&a=b"} << QStringList{"5&a=b"};
    QTest::newRow("ordinary link and progress text skipped")
        << m << QStringList{"http://net.test/net/help", kProfile + "9", "Done", ""} << QStringList{"9"};
    QTest::newRow("letter case differs")
        << m << QStringList{"http://net.test/net/profile?FriendID=4"} << QStringList{};
    QTest::newRow("remote settings missing")
        << QString() << QStringList{kProfile + "1", "abc"} << QStringList{};
}

void TestQueue::capture() {
    QFETCH(QString, marker);
    QFETCH(QStringList, hovered);
    QFETCH(QStringList, queued);
    w->idMarker = marker;
    if (marker.isEmpty())
        w->idOffset = 0;

    for (const QString &status : hovered) {
        capture(status);
        QCOMPARE(w->txtST->text(), status);
        // The count follows the list at every step.
        QCOMPARE(w->lblCount->text(), QString::number(w->lstOne->count()));
    }
    QCOMPARE(items(w->lstOne), queued);
    QCOMPARE(w->lblCount->text(), QString::number(queued.size()));
    QVERIFY(b->calls.isEmpty());  // no navigation, no message
    QVERIFY(fx->boxes.shown.isEmpty());
}

void TestQueue::speedComCycle() {
    w->mnuSCom->trigger();
    const QString p = QStringLiteral("http://p.test/?id=");
    w->txt2nd->setText(p);
    capture(kProfile + "111");
    capture(kProfile + "222");
    QCOMPARE(w->lblCount->text(), QStringLiteral("2"));

    w->cmdAddOne->click();
    QCOMPARE(w->txtUrl->text(), p + "111");
    QCOMPARE(b->navigations(), QStringList{p + "111"});
    QCOMPARE(items(w->lstOne), QStringList{"222"});
    QCOMPARE(w->lblCount->text(), QStringLiteral("1"));

    w->cmdAddOne->click();
    QCOMPARE(w->txtUrl->text(), p + "222");
    QCOMPARE(b->navigations(), (QStringList{p + "111", p + "222"}));
    QVERIFY(items(w->lstOne).isEmpty());
    QCOMPARE(w->lblCount->text(), QStringLiteral("0"));

    w->cmdAddOne->click();
    QCOMPARE(fx->boxes.shown.size(), 1);
    QCOMPARE(fx->boxes.shown[0].text, kComEmpty);
    QCOMPARE(b->navigations().size(), 2);
    QCOMPARE(w->txtUrl->text(), p + "222");
    QCOMPARE(w->lblCount->text(), QStringLiteral("0"));
}

void TestQueue::modeSwitchAndEditedPrefix() {
    for (const char *id : {"1", "2", "3", "4"})
        capture(kProfile + id);

    w->cmdAddOne->click();  // Speed Add
    w->mnuSMsg->trigger();
    w->cmdAddOne->click();
    const QString q = QStringLiteral("http://q.test/?id=");
    w->txt3rd->setText(q);  // edited in the template panel
    w->cmdAddOne->click();
    w->txt3rd->clear();
    w->cmdAddOne->click();  // an empty prefix leaves the bare ID, which opens nothing

    QCOMPARE(b->navigations(), (QStringList{kAddPrefix + "1", kMsgPrefix + "2", q + "3", "4"}));
    QCOMPARE(items(w->lstOne), QStringList{"4"});
    QCOMPARE(w->lblCount->text(), QStringLiteral("1"));
    QVERIFY(fx->boxes.shown.isEmpty());
}

void TestQueue::emptyQueueMessage_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("Speed Add") << "Speed Add" << kAddEmpty;
    QTest::newRow("Speed Com") << "Speed Com" << kComEmpty;
    QTest::newRow("Speed Msg") << "Speed Msg" << kMsgEmpty;
    QTest::newRow("other caption counts as Msg") << "speed add" << kMsgEmpty;
}

void TestQueue::emptyQueueMessage() {
    QFETCH(QString, caption);
    QFETCH(QString, message);
    w->cmdAddOne->setText(caption);
    w->txtUrl->setText(QStringLiteral("typed"));

    w->cmdAddOne->click();

    QCOMPARE(fx->boxes.shown.size(), 1);
    const ScriptedBoxes::Shown &box = fx->boxes.shown[0];
    QCOMPARE(box.caption, QStringLiteral("VTPro3"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(box.icon, MessageBoxes::Icon::None);
    QCOMPARE(w->txtUrl->text(), QStringLiteral("typed"));
    QCOMPARE(w->lblCount->text(), QStringLiteral("0"));
    QVERIFY(b->calls.isEmpty());
}

void TestQueue::modeChecksAndCaption_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("checked");  // one letter per item: Add, Comment, Message
    QTest::newRow("design time") << QStringList{} << "Speed Add"
                                 << "x..";
    QTest::newRow("comment") << QStringList{"mnuSCom"} << "Speed Com"
                             << ".x.";
    QTest::newRow("message") << QStringList{"mnuSMsg"} << "Speed Msg"
                             << "..x";
    QTest::newRow("message then add") << QStringList{"mnuSMsg", "mnuSAdd"} << "Speed Add"
                                      << "x..";
    QTest::newRow("same mode twice") << QStringList{"mnuSCom", "mnuSCom"} << "Speed Com"
                                     << ".x.";
}

void TestQueue::modeChecksAndCaption() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, caption);
    QFETCH(QString, checked);
    for (const QString &name : chosen)
        w->findChild<QAction *>(name)->trigger();
    QCOMPARE(w->cmdAddOne->text(), caption);
    QString marks;
    for (QAction *a : {w->mnuSAdd, w->mnuSCom, w->mnuSMsg})
        marks += a->isChecked() ? u'x' : u'.';
    QCOMPARE(marks, checked);
}

void TestQueue::singleProfile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("address");  // empty: nothing happens

    QTest::newRow("F2 add friend") << "mnuAddFriend" << kProfile + "42" << kAddPrefix + "42";
    QTest::newRow("F3 comment") << "mnuComment" << kProfile + "42" << kComPrefix + "42";
    QTest::newRow("F4 message") << "mnuMessage" << kProfile + "42&x=1" << kMsgPrefix + "42&x=1";
    QTest::newRow("F2 on an ordinary link") << "mnuAddFriend"
                                            << "http://net.test/net/help"
                                            << "";
    QTest::newRow("F3 without a link") << "mnuComment"
                                       << ""
                                       << "";
}

void TestQueue::singleProfile() {
    QFETCH(QString, item);
    QFETCH(QString, status);
    QFETCH(QString, address);
    w->mnuSMsg->trigger();  // the speed mode plays no part
    capture(kProfile + "1");
    w->txtUrl->setText(QStringLiteral("before"));

    b->hover(status);
    w->findChild<QAction *>(item)->trigger();

    if (address.isEmpty()) {
        QCOMPARE(w->txtUrl->text(), QStringLiteral("before"));
        QVERIFY(b->navigations().isEmpty());
    } else {
        QCOMPARE(w->txtUrl->text(), address);
        QCOMPARE(b->navigations(), QStringList{address});
    }
    QCOMPARE(items(w->lstOne), QStringList{"1"});
    QCOMPARE(w->lblCount->text(), QStringLiteral("1"));
    QVERIFY(fx->boxes.shown.isEmpty());
}

static bool panelShown(VTPro3 *w) {
    for (QWidget *c : std::initializer_list<QWidget *>{w->txt1st, w->txt2nd, w->txt3rd, w->txtNmbr,
                                                       w->cmdExp2, w->cmdCls, w->lstOne})
        if (c->isHidden())
            return false;
    return true;
}

void TestQueue::revealByAccessCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("reveals");
    QTest::newRow("exact code") << "806.qkz" << true;
    QTest::newRow("upper case") << "806.QKZ" << false;
    QTest::newRow("blank before") << " 806.qkz" << false;
    QTest::newRow("blank after") << "806.qkz " << false;
    QTest::newRow("part of it") << "806.qk" << false;
}

void TestQueue::revealByAccessCode() {
    QFETCH(QString, typed);
    QFETCH(bool, reveals);
    QVERIFY(!panelShown(w));
    w->txtUrl->setText(typed);

    w->cmdGo->click();

    QCOMPARE(panelShown(w), reveals);
    if (reveals) {
        // The code goes nowhere; the box shows the page still on screen.
        QVERIFY(b->calls.isEmpty());
        QCOMPARE(w->txtUrl->text(), QStringLiteral("http://net.test/net/members?page=1"));
    } else {
        QCOMPARE(b->navigations(), QStringList{typed});
    }
}

void TestQueue::revealByEnter() {
    capture(kProfile + "111");
    capture(kProfile + "222");
    w->txtUrl->setText(QStringLiteral("806.qkz"));

    QTest::keyClick(w->txtUrl, Qt::Key_Return);

    QVERIFY(panelShown(w));
    QCOMPARE(b->calls, QStringList{"SetFocus"});
    QCOMPARE(fx->keystroke.tabs, 1);
    QCOMPARE(items(w->lstOne), (QStringList{"111", "222"}));
    w->cmdAddOne->click();
    QCOMPARE(items(w->lstOne), QStringList{"222"});
}

void TestQueue::configuredAccessCode() {
    // printf %s 'other code' | sha256sum
    fx->setConfig(QStringLiteral("AccessCodeSha256"),
                  QStringLiteral("41CE7D3ACC1D625B0DC70D46E9B6B3737B4496DDA3303F6B0781634381A3BD6A"));
    w = fx->make(false);
    b = fx->main();
    w->txtUrl->setText(QStringLiteral("806.qkz"));
    w->cmdGo->click();
    QVERIFY(!panelShown(w));
    QCOMPARE(b->navigations(), QStringList{"806.qkz"});
    w->txtUrl->setText(QStringLiteral("other code"));
    w->cmdGo->click();
    QVERIFY(panelShown(w));
    QCOMPARE(b->navigations(), QStringList{"806.qkz"});
}

void TestQueue::expandClsRevealKeepsWidth() {
    QCOMPARE(twips::width(w->txt1st), 1200.0);
    QCOMPARE(w->cmdExp2->text(), QStringLiteral("Expand"));
    w->txtUrl->setText(QStringLiteral("806.qkz"));
    w->cmdGo->click();

    w->cmdExp2->click();
    for (QLineEdit *box : {w->txt1st, w->txt2nd, w->txt3rd})
        QCOMPARE(twips::width(box), 7575.0);
    QCOMPARE(w->cmdExp2->text(), QStringLiteral("Shrink"));

    w->txt1st->setText(QStringLiteral("edited"));
    w->cmdCls->click();
    QVERIFY(w->txt1st->isHidden() && w->lstOne->isHidden() && w->cmdCls->isHidden());
    w->txtUrl->setText(QStringLiteral("806.qkz"));
    w->cmdGo->click();
    QVERIFY(panelShown(w));
    QCOMPARE(twips::width(w->txt3rd), 7575.0);
    QCOMPARE(w->cmdExp2->text(), QStringLiteral("Shrink"));
    QCOMPARE(w->txt1st->text(), QStringLiteral("edited"));

    w->cmdExp2->click();
    for (QLineEdit *box : {w->txt1st, w->txt2nd, w->txt3rd})
        QCOMPARE(twips::width(box), 1200.0);
    QCOMPARE(w->cmdExp2->text(), QStringLiteral("Expand"));
}

QTEST_MAIN(TestQueue)
#include "tst_queue.moc"
