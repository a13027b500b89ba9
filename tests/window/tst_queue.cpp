// The friend queue in the real window with a recording browser: capture with
// F1, the Speed button in its three modes, F2/F3/F4 and the template panel.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/accesscode.h"
#include "core/settingkeys.h"
#include "core/twips.h"
#include "windowtest.h"

namespace {

// Follows friend IDs from a hovered link to the address the browser is asked for. The text after
// the marker in the link is the ID: F1 appends it to the list, and each click on the Speed button
// takes the first one and puts the prefix of the current mode before it. F2, F3 and F4 build an
// address from the hovered link directly and leave the list alone. The prefixes sit in the boxes
// of the template panel, which stays hidden until the access code is entered, so the code and its
// stored hash are tested here too.
const QString kProfile = QStringLiteral("http://net.test/net/profile?friendid=");
// The three prefixes differ from one another, so a recorded address shows which mode or key built
// it.
const QString kAddPrefix = QStringLiteral("http://net.test/net/addfriend?friendID=");
const QString kComPrefix = QStringLiteral("http://net.test/net/comment?friendID=");
const QString kMsgPrefix = QStringLiteral("http://net.test/net/message?friendID=");
// Also the address expected back in the box after the exact access code, as it is the page the
// browser is on.
const QString kMembers = QStringLiteral("http://net.test/net/members?page=1");

// The messages are compared whole, so the double blanks between the sentences and the blank ending
// each joined piece count.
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

}  // namespace

// startOnMembers() comes first in each test, because it sets b and clears the calls made so far.
// Settings that the window reads at startup, on the server or through setConfig(), have to be in
// place before it.
class TestQueue : public WindowTest {
    Q_OBJECT
    RecordingBrowser *b = nullptr;

    // The window after startup with the publisher's marker and prefixes, the
    // main browser on a member list.
    void startOnMembers(const QString &marker = QStringLiteral("friendid=")) {
        // All four texts are set before start(), which is when the window fetches them; a later
        // change would not reach this window.
        server->setText(QStringLiteral("vttxtadd.txt"), kAddPrefix);
        server->setText(QStringLiteral("vttxtcmt.txt"), kComPrefix);
        server->setText(QStringLiteral("vttxtmsg.txt"), kMsgPrefix);
        server->setText(QStringLiteral("frid.txt"), marker);
        // An empty marker goes with an offset of 0. The capture row for missing remote settings
        // uses this, with every fetch still succeeding, so that the check for no message below
        // holds for it too.
        if (marker.isEmpty())
            server->setText(QStringLiteral("nmbro2.txt"), QStringLiteral("0"));
        start();
        b = fx->main();
        b->Navigate(kMembers);  // a link followed in the page
        b->calls.clear();
        // Tests count message boxes from zero, so a message during startup has to fail here and
        // not confuse their figures.
        QVERIFY(fx->boxes.shown.isEmpty());
    }
    // Hovers a link and presses F1.
    void capture(const QString &status) {
        // The order matters: F1 works on the status text that is current when it is triggered.
        b->hover(status);
        trigger(QStringLiteral("mnuNumbers"));
    }
    // The IDs from the top of the list down; the first is the one the Speed button takes next.
    QStringList queued() const {
        QStringList out;
        const auto *list = find<QListWidget>(QStringLiteral("lstOne"));
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // True only when none of the seven controls is hidden, so false can also mean a panel shown in
    // part. isHidden() looks at the control's own state and does not depend on its parent being on
    // screen.
    bool panelShown() const {
        for (const char *name : {"txt1st", "txt2nd", "txt3rd", "txtNmbr", "cmdExp2", "cmdCls", "lstOne"})
            if (find(QString::fromLatin1(name))->isHidden())
                return false;
        return true;
    }

private slots:
    void capture_data() {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("hovered");
        QTest::addColumn<QStringList>("queued");

        const QString m = QStringLiteral("friendid=");
        QTest::newRow("one profile link") << m << QStringList{kProfile + "12345"} << QStringList{"12345"};
        // Duplicates are kept: hovering the same link twice queues 7 twice.
        QTest::newRow("same link twice")
            << m << QStringList{kProfile + "7", kProfile + "7"} << QStringList{"7", "7"};
        QTest::newRow("capture order kept")
            << m << QStringList{kProfile + "3", kProfile + "1", kProfile + "2"} << QStringList{"3", "1", "2"};
        // The ID is everything after the marker, up to the end of the link: "5&a=b" is queued
        // whole, with no check that it is a number.
        QTest::newRow("text after the id") << m << QStringList{kProfile + "5&a=b"} << QStringList{"5&a=b"};
        // Four texts are hovered and only the second holds the marker, so the count reads 0, 1, 1,
        // 1 along the way.
        QTest::newRow("ordinary link and progress text skipped")
            << m << QStringList{"http://net.test/net/help", kProfile + "9", "Done", ""} << QStringList{"9"};
        // The marker is matched by exact letter case: "FriendID=" is not "friendid=".
        QTest::newRow("letter case differs")
            << m << QStringList{"http://net.test/net/profile?FriendID=4"} << QStringList{};
        // An empty marker is contained in any text, so a plain search would queue both of these;
        // the row requires that nothing is queued.
        QTest::newRow("remote settings missing")
            << QString() << QStringList{kProfile + "1", "abc"} << QStringList{};
    }
    // Shares its name with the helper that takes a status text. Qt Test runs only the private
    // slots, so the helper is not taken for a test, and the argument picks it in the loop below.
    void capture() {
        QFETCH(QString, marker);
        QFETCH(QStringList, hovered);
        QFETCH(QStringList, queued);
        startOnMembers(marker);

        for (const QString &status : hovered) {
            capture(status);
            // The status text is shown whether or not it holds the marker.
            QCOMPARE(text(QStringLiteral("txtST")), status);
            // The count follows the list at every step.
            QCOMPARE(text(QStringLiteral("lblCount")), QString::number(this->queued().size()));
        }
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->queued(), queued);
        QCOMPARE(text(QStringLiteral("lblCount")), QString::number(queued.size()));
        QVERIFY(b->calls.isEmpty());  // no navigation, no message
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    void speedComCycle() {
        startOnMembers();
        trigger(QStringLiteral("mnuSCom"));
        revealTemplatePanel();
        const QString p = QStringLiteral("http://p.test/?id=");
        // Typed over the comment prefix that came from the server, so the addresses below show
        // that the box is what the button reads.
        type(QStringLiteral("txt2nd"), p);
        capture(kProfile + "111");
        capture(kProfile + "222");
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("2"));

        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(text(QStringLiteral("txtUrl")), p + "111");
        // One click does three things: 111, captured first, leaves the list, its address goes into
        // the box and the browser is sent there. The count drops from 2 to 1.
        QCOMPARE(b->navigations(), QStringList{p + "111"});
        QCOMPARE(queued(), QStringList{"222"});
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("1"));

        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(text(QStringLiteral("txtUrl")), p + "222");
        QCOMPARE(b->navigations(), (QStringList{p + "111", p + "222"}));
        QVERIFY(queued().isEmpty());
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));

        // The third click finds the list empty: the message for this mode appears, the navigations
        // stay at two and the box keeps the last address.
        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].text, kComEmpty);
        QCOMPARE(b->navigations().size(), 2);
        QCOMPARE(text(QStringLiteral("txtUrl")), p + "222");
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
    }

    void modeSwitchAndEditedPrefix() {
        startOnMembers();
        for (const char *id : {"1", "2", "3", "4"})
            capture(kProfile + id);
        revealTemplatePanel();

        // Four IDs for four clicks: 1 goes with the add prefix, 2 with the message prefix, 3 with
        // the edited one and 4 with none.
        click(QStringLiteral("cmdAddOne"));  // Speed Add
        trigger(QStringLiteral("mnuSMsg"));
        click(QStringLiteral("cmdAddOne"));
        const QString q = QStringLiteral("http://q.test/?id=");
        type(QStringLiteral("txt3rd"), q);  // edited in the template panel
        click(QStringLiteral("cmdAddOne"));
        type(QStringLiteral("txt3rd"), QString());
        click(QStringLiteral("cmdAddOne"));  // an empty prefix leaves the bare ID, which opens nothing

        // The bare "4" is recorded as asked for even though it was not opened.
        QCOMPARE(b->navigations(), (QStringList{kAddPrefix + "1", kMsgPrefix + "2", q + "3", "4"}));
        // The refused ID stays in the list, while 1, 2 and 3 were removed once their addresses
        // were accepted.
        QCOMPARE(queued(), QStringList{"4"});
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("1"));
        // Only the bare ID was refused, and the person is told.
        QCOMPARE(fx->boxes.shown.size(), 1);
        QVERIFY(fx->boxes.shown[0].text.startsWith(QStringLiteral("This address was not opened:\n\n4\n\n")));
    }

    void emptyQueueMessage_data() {
        QTest::addColumn<QString>("mode");  // the Speed Settings item chosen; none for the start
        QTest::addColumn<QString>("message");
        QTest::newRow("Speed Add") << "" << kAddEmpty;
        QTest::newRow("Speed Com") << "mnuSCom" << kComEmpty;
        QTest::newRow("Speed Msg") << "mnuSMsg" << kMsgEmpty;
    }
    void emptyQueueMessage() {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        startOnMembers();
        // With no item chosen the window stays in the mode it starts in, Speed Add.
        if (!mode.isEmpty())
            trigger(mode);
        // A text the click has no reason to write, so that finding it afterwards shows the box was
        // left alone.
        type(QStringLiteral("txtUrl"), QStringLiteral("typed"));

        click(QStringLiteral("cmdAddOne"));

        QCOMPARE(fx->boxes.shown.size(), 1);
        const ScriptedBoxes::Shown &box = fx->boxes.shown[0];
        QCOMPARE(box.caption, QStringLiteral("VTPro3"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
        QCOMPARE(box.icon, MessageBoxes::Icon::None);
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("typed"));
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
        QVERIFY(b->calls.isEmpty());
    }

    void modeChecksAndCaption_data() {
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
        // A checkable QAction outside an exclusive group flips at each trigger, so choosing the
        // same mode twice could clear its mark; the row requires that it stays.
        QTest::newRow("same mode twice") << QStringList{"mnuSCom", "mnuSCom"} << "Speed Com"
                                         << ".x.";
    }
    void modeChecksAndCaption() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, caption);
        QFETCH(QString, checked);
        startOnMembers();
        for (const QString &name : chosen)
            trigger(name);
        QCOMPARE(text(QStringLiteral("cmdAddOne")), caption);
        QString marks;
        // Read in the order of the letters in the data rows: comment mode alone gives ".x.".
        for (const char *item : {"mnuSAdd", "mnuSCom", "mnuSMsg"})
            marks += find<QAction>(QString::fromLatin1(item))->isChecked() ? u'x' : u'.';
        QCOMPARE(marks, checked);
    }

    void singleProfile_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("address");  // empty: nothing happens

        QTest::newRow("F2 add friend") << "mnuAddFriend" << kProfile + "42" << kAddPrefix + "42";
        QTest::newRow("F3 comment") << "mnuComment" << kProfile + "42" << kComPrefix + "42";
        // The rest of the link goes along here as well: "42&x=1" ends up behind the message
        // prefix.
        QTest::newRow("F4 message") << "mnuMessage" << kProfile + "42&x=1" << kMsgPrefix + "42&x=1";
        QTest::newRow("F2 on an ordinary link") << "mnuAddFriend"
                                                << "http://net.test/net/help"
                                                << "";
        QTest::newRow("F3 without a link") << "mnuComment"
                                           << ""
                                           << "";
    }
    void singleProfile() {
        QFETCH(QString, item);
        QFETCH(QString, status);
        QFETCH(QString, address);
        startOnMembers();
        trigger(QStringLiteral("mnuSMsg"));  // the speed mode plays no part
        // One ID is queued so that the checks at the end can show that these keys neither take
        // from the list nor add to it.
        capture(kProfile + "1");
        type(QStringLiteral("txtUrl"), QStringLiteral("before"));

        // Replaces the status left by the capture above. In the row without a link the empty text
        // must count, not the earlier link to 1.
        b->hover(status);
        trigger(item);

        if (address.isEmpty()) {
            QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("before"));
            QVERIFY(b->navigations().isEmpty());
        } else {
            QCOMPARE(text(QStringLiteral("txtUrl")), address);
            QCOMPARE(b->navigations(), QStringList{address});
        }
        QCOMPARE(queued(), QStringList{"1"});
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("1"));
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    // Only the exact code reveals the panel; text that is the code once blanks
    // at its ends are trimmed and its letter case folded goes nowhere either,
    // so the code never becomes a host name to look up.
    void revealByAccessCode_data() {
        // Two flags give three outcomes: the panel opens, the browser is asked for the text, or
        // neither happens. No row has both.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reveals");
        QTest::addColumn<bool>("navigates");
        QTest::newRow("exact code") << "806.qkz" << true << false;
        QTest::newRow("upper case") << "806.QKZ" << false << false;
        QTest::newRow("mixed case") << "806.qKz" << false << false;
        QTest::newRow("blank before") << " 806.qkz" << false << false;
        QTest::newRow("blank after") << "806.qkz " << false << false;
        // A no-break space counts as a blank when the ends are trimmed, and the letter case is
        // folded as well, so this is still the code, though not the exact one.
        QTest::newRow("no-break space, upper case") << "\u00a0806.QKZ " << false << false;
        QTest::newRow("part of it") << "806.qk" << false << true;
        // A blank inside is not trimmed, so this is no longer the code and is asked for like any
        // typed address.
        QTest::newRow("blank inside") << "806. qkz" << false << true;
        QTest::newRow("more after it") << "806.qkz/" << false << true;
    }
    void revealByAccessCode() {
        QFETCH(QString, typed);
        QFETCH(bool, reveals);
        QFETCH(bool, navigates);
        startOnMembers();
        QVERIFY(!panelShown());
        type(QStringLiteral("txtUrl"), typed);

        click(QStringLiteral("cmdGo"));

        QCOMPARE(panelShown(), reveals);
        if (navigates) {
            // Typed text, completed as an address bar does.
            QCOMPARE(b->navigations(), QStringList{QStringLiteral("https://") + typed.trimmed()});
        } else {
            // Looks at all recorded calls and not just the navigations, so the browser must not be
            // touched in any way.
            QVERIFY(b->calls.isEmpty());
        }
        // The exact code puts the page still on screen back into the box.
        QCOMPARE(text(QStringLiteral("txtUrl")), reveals ? kMembers : typed);
    }

    void revealByEnter() {
        startOnMembers();
        capture(kProfile + "111");
        capture(kProfile + "222");
        type(QStringLiteral("txtUrl"), QStringLiteral("806.qkz"));

        press(QStringLiteral("txtUrl"), Qt::Key_Return);

        QVERIFY(panelShown());
        // Enter moves the focus to the browser as it does for an address, but no Navigate comes
        // before it.
        QCOMPARE(b->calls, QStringList{"SetFocus"});
        QCOMPARE(fx->keystroke.tabs, 1);
        QCOMPARE(queued(), (QStringList{"111", "222"}));
        // The queue survives the reveal and the button goes on from its front: 111 is taken and
        // 222 is left.
        click(QStringLiteral("cmdAddOne"));
        QCOMPARE(queued(), QStringList{"222"});
    }

    void configuredAccessCode() {
        // printf %s 'other code' | sha256sum
        fx->setConfig(QStringLiteral("AccessCodeSha256"),
                      QStringLiteral("41CE7D3ACC1D625B0DC70D46E9B6B3737B4496DDA3303F6B0781634381A3BD6A"));
        startOnMembers();
        type(QStringLiteral("txtUrl"), QStringLiteral("806.qkz"));
        click(QStringLiteral("cmdGo"));
        // The configured hash replaces the usual code, so "806.qkz" is now ordinary text and is
        // sent to the browser.
        QVERIFY(!panelShown());
        QCOMPARE(b->navigations(), QStringList{"https://806.qkz"});  // typed, completed
        type(QStringLiteral("txtUrl"), QStringLiteral("other code"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(panelShown());
        // Still the one navigation from before: the right code added none.
        QCOMPARE(b->navigations(), QStringList{"https://806.qkz"});  // typed, completed
    }

    // An access code stored the older way (a bare SHA-256) still reveals the
    // panel, and once entered it is replaced by a salted hash of the code,
    // written with the other settings when the window closes.
    void olderAccessCodeReplaced() {
        const QString app = fx->appName();
        const settingkeys::Key &hash = settingkeys::AccessCodeHash, &old = settingkeys::AccessCodeSha256;
        // printf %s 'other code' | sha256sum
        fx->setConfig(QStringLiteral("AccessCodeSha256"),
                      QStringLiteral("41ce7d3acc1d625b0dc70d46e9b6b3737b4496dda3303f6b0781634381a3bd6a"));
        startOnMembers();
        type(QStringLiteral("txtUrl"), QStringLiteral("806.qkz"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(!panelShown());
        // A wrong entry must not create the new hash; only the right code does.
        QVERIFY(!fx->store->hasSetting(app, hash.section, hash.name));
        type(QStringLiteral("txtUrl"), QStringLiteral("other code"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(panelShown());

        // Closing is what writes the settings, so the file can be read only after it.
        QVERIFY(fx->window->close());
        // Opens the same path separately, so the checks rest on what was written and not on what
        // the window's store holds.
        SettingsStore reread(fx->store->path());
        QVERIFY(!reread.hasSetting(app, old.section, old.name));
        const QString stored = reread.getSetting(app, hash.section, hash.name);
        QVERIFY2(stored.startsWith(QStringLiteral("pbkdf2-sha256$")), qPrintable(stored));
        // The hash is salted, so there is no fixed text to compare with; matches() tests the code
        // against it instead.
        QVERIFY(accesscode::matches(stored, QStringLiteral("other code")));
        // The start of the older hash, which must not live on inside the new value.
        QVERIFY(!stored.contains(QStringLiteral("41ce7d3a")));

        // The next start reads the hash: the code still reveals, nothing else does.
        fx = std::make_unique<WindowFixture>(server->baseUrl());
        // The new fixture gets only the new hash and not the older one, so revealing the panel
        // below depends on it alone.
        fx->setConfig(QStringLiteral("AccessCodeHash"), stored);
        startOnMembers();
        type(QStringLiteral("txtUrl"), QStringLiteral("806.qkz"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(!panelShown());
        // Differs from the code in one letter's case, and so must not reveal the panel.
        type(QStringLiteral("txtUrl"), QStringLiteral("Other code"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(!panelShown());
        type(QStringLiteral("txtUrl"), QStringLiteral("other code"));
        click(QStringLiteral("cmdGo"));
        QVERIFY(panelShown());
    }

    void expandClsRevealKeepsWidth() {
        startOnMembers();
        auto widthOf = [this](const char *name) { return twips::width(find(QString::fromLatin1(name))); };
        QCOMPARE(widthOf("txt1st"), 1200.0);
        QCOMPARE(text(QStringLiteral("cmdExp2")), QStringLiteral("Expand"));
        revealTemplatePanel();

        click(QStringLiteral("cmdExp2"));
        for (const char *box : {"txt1st", "txt2nd", "txt3rd"})
            QCOMPARE(widthOf(box), 7575.0);
        QCOMPARE(text(QStringLiteral("cmdExp2")), QStringLiteral("Shrink"));

        type(QStringLiteral("txt1st"), QStringLiteral("edited"));
        click(QStringLiteral("cmdCls"));
        QVERIFY(find("txt1st")->isHidden() && find("lstOne")->isHidden() && find("cmdCls")->isHidden());
        revealTemplatePanel();
        QVERIFY(panelShown());
        // Hiding and revealing changes neither the width nor the caption nor the edited text, so
        // the next click on the button still shrinks the boxes.
        QCOMPARE(widthOf("txt3rd"), 7575.0);
        QCOMPARE(text(QStringLiteral("cmdExp2")), QStringLiteral("Shrink"));
        QCOMPARE(text(QStringLiteral("txt1st")), QStringLiteral("edited"));

        click(QStringLiteral("cmdExp2"));
        for (const char *box : {"txt1st", "txt2nd", "txt3rd"})
            QCOMPARE(widthOf(box), 1200.0);
        QCOMPARE(text(QStringLiteral("cmdExp2")), QStringLiteral("Expand"));
    }
};

// Makes the QApplication that the widgets need, then runs the slots; a test with a _data partner
// runs once for each of its rows.
QTEST_MAIN(TestQueue)
#include "tst_queue.moc"
