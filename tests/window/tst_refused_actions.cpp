// Actions whose address the browser refuses, in the real window with the
// recording browser and the demo publisher's texts: the Speed button keeps the
// ID, F2-F4 keep the address box, and typed text is completed where formed
// addresses are not.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/address_rules.h"
#include "demoserver.h"
#include "fakes.h"

namespace {

// Reads the rows from top to bottom, so a comparison with the result checks the order of the queue
// as well as its content. An empty list gives an empty QStringList.
QStringList items(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects the box's text and types over it, as a person does.
void typeInto(QLineEdit *box, const QString &text) {
    // Ctrl+A comes first because keyClicks inserts at the cursor: without it the new text would be
    // added to the old. Key events also make the box emit textEdited, which setText does not.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

}  // namespace

// One server serves all tests, while each test builds its own window. A refusal is read from two
// records of the fake browser: navigations() holds what it was asked to open, LocationURL() the
// address it is at. A refused address is the last navigation, yet the location stays as it was.
class TestRefusedActions : public QObject {
    Q_OBJECT
    DemoServer server;

    // The link to hover before F2, F3 or F4 is triggered.
    QString profile(const QString &id) const {
        return server.url(QStringLiteral("/net/profile?friendid=")) + id;
    }

    // Queues the IDs as F1 over their profile links does.
    static void capture(WindowFixture &fx, const QStringList &ids, const QString &base) {
        // The hover has to come before the trigger, since the ID is taken from the link under the
        // pointer. The IDs enter the queue in the order given, so the first one is the first to be
        // used.
        for (const QString &id : ids) {
            fx.main()->hover(base + QStringLiteral("/net/profile?friendid=") + id);
            fx.trigger(QStringLiteral("mnuNumbers"));
        }
    }

private slots:
    // Typed text the browser refuses: a note under the address box says why,
    // the focus is not moved into the browser, and editing the text takes
    // the note away.
    void refusedTypedAddressSaysWhy_data() {
        // Both columns hold exact texts: the reason must match the note to the letter.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("a local file") << "file:///etc/passwd"
                                      << "It is a file: address, not a web address.";
        // The single blank between the words is enough for a refusal.
        QTest::newRow("words") << "hello world"
                               << "It holds a blank, a control character or an invisible character.";
    }
    void refusedTypedAddressSaysWhy() {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        WindowFixture fx(server.baseUrl());
        fx.make();
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        typeInto(address, typed);
        // Startup has already sent the browser to its start page. Clearing the record makes the
        // count below cover the Return key alone.
        fx.main()->calls.clear();
        QTest::keyClick(address, Qt::Key_Return);
        // One call is the attempt itself. A second one, such as SetFocus, would mean that the
        // focus had been moved into the browser.
        QCOMPARE(fx.main()->calls.size(), 1);
        QVERIFY(fx.main()->calls[0].startsWith(QLatin1String("Navigate ")));
        auto *note = fx.window->findChild<QLabel *>(QStringLiteral("addressNote"));
        // findChild gives null when no label has this name, so the pointer is checked before it is
        // used.
        QVERIFY(note);
        // isHidden asks about the note's own state, whereas isVisible would also depend on its
        // parents being shown.
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), why);
        // Maps the box's lower edge to window coordinates: a box at y 30 with height 20 needs a
        // note whose top is at 50 or more.
        QVERIFY(note->geometry().top() >= address->mapTo(fx.window, QPoint(0, address->height())).y());
        QCOMPARE(address->text(), typed);

        QTest::keyClick(address, Qt::Key_Backspace);
        QVERIFY(note->isHidden());
    }

    // Runs once before all tests. If the server does not start, Qt Test runs none of them.
    void initTestCase() { QVERIFY(server.start(120)); }
    // Runs before each data row, because the rows share the server and set its texts differently.
    void init() { server.reset(); }

    // Each row joins a prefix and the first queued ID into one address. The column "opens" tells
    // whether the browser takes it.
    void speedKeepsTheId_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");  // the publisher's text of the mode's prefix
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("opens");

        QTest::newRow("Add, empty prefix: the bare ID") << "mnuSAdd"
                                                        << "vttxtadd.txt"
                                                        << "" << false;
        // The address has a host and a path but no scheme, and nothing adds one to a formed
        // address.
        QTest::newRow("Add, no scheme") << "mnuSAdd"
                                        << "vttxtadd.txt"
                                        << "127.0.0.1/net/addfriend?friendID=" << false;
        // The closing // makes the appended ID a script comment, so the script would be valid if
        // it were run.
        QTest::newRow("Com, javascript") << "mnuSCom"
                                         << "vttxtcmt.txt"
                                         << "javascript:document.title='ran';//" << false;
        // The outer scheme decides, although a web address follows it.
        QTest::newRow("Com, view-source") << "mnuSCom"
                                          << "vttxtcmt.txt"
                                          << "view-source:http://127.0.0.1/net/comment?friendID=" << false;
        // The question mark puts the appended ID into the query, so the path would still be
        // /etc/passwd.
        QTest::newRow("Msg, file") << "mnuSMsg"
                                   << "vttxtmsg.txt"
                                   << "file:///etc/passwd?" << false;
        // Differs from the next row only by the leading blank, which shows that a formed address
        // is not trimmed before it is judged.
        QTest::newRow("Msg, blank before") << "mnuSMsg"
                                           << "vttxtmsg.txt"
                                           << " http://127.0.0.1/net/message?friendID=" << false;
        // The counterpart to the refusals: here the ID must leave the queue.
        QTest::newRow("Msg, a web address") << "mnuSMsg"
                                            << "vttxtmsg.txt"
                                            << "http://127.0.0.1/net/message?friendID=" << true;
    }
    void speedKeepsTheId() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(bool, opens);
        // Has to come before make(), because the window fetches the publisher's texts during
        // startup.
        server.setText(text, prefix);
        WindowFixture fx(server.baseUrl());
        fx.make();
        // No box at startup means that one counted later comes from the button.
        QVERIFY(fx.boxes.shown.isEmpty());
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        // A text no address could leave there, so any overwriting of the box shows.
        typeInto(address, QStringLiteral("typed before"));
        fx.trigger(mode);
        // Two IDs tell taking the first one off the queue apart from emptying it.
        capture(fx, {QStringLiteral("2130706433"), QStringLiteral("5")}, server.baseUrl());
        const QString shown = fx.main()->LocationURL();

        fx.find<QPushButton>(QStringLiteral("cmdAddOne"))->click();

        // Holds for both outcomes: the formed address reaches the browser unchanged, and the
        // refusal happens there.
        QCOMPARE(fx.main()->navigations().last(), prefix + QStringLiteral("2130706433"));
        auto *queue = fx.find<QListWidget>(QStringLiteral("lstOne"));
        auto *count = fx.find<QLabel>(QStringLiteral("lblCount"));
        // Once the address opens, its ID is used up: "5" moves to the front and the count drops
        // from 2 to 1.
        if (opens) {
            QCOMPARE(fx.main()->LocationURL(), prefix + QStringLiteral("2130706433"));
            QCOMPARE(items(queue), QStringList{"5"});
            QCOMPARE(count->text(), QStringLiteral("1"));
        } else {
            // After a refusal the page, the queue, the count and the typed text are all as before
            // the click, so the ID can be tried again.
            QCOMPARE(fx.main()->LocationURL(), shown);
            QCOMPARE(items(queue), (QStringList{"2130706433", "5"}));
            QCOMPARE(count->text(), QStringLiteral("2"));
            QCOMPARE(address->text(), QStringLiteral("typed before"));
        }
        // A refused address is told: which one, why, and that the ID stays.
        if (opens) {
            QVERIFY(fx.boxes.shown.isEmpty());
        } else {
            QCOMPARE(fx.boxes.shown.size(), 1);
            QCOMPARE(fx.boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
            const QString said = fx.boxes.shown[0].text;
            // The expected wording comes from the functions of core/address_rules.h, so the rows
            // need no reason texts of their own. On failure the whole box text is printed.
            QVERIFY2(said.contains(visibleAddress(prefix + QStringLiteral("2130706433"))), qPrintable(said));
            QVERIFY2(said.contains(whyNotWebAddress(prefix + QStringLiteral("2130706433"))),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("Only http: and https: web addresses are opened.")),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("The ID stays first in the queue.")), qPrintable(said));
        }
    }

    // One row for each menu item, with the text file that supplies its prefix.
    void singleProfileKeepsTheAddressBox_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("F2, empty prefix") << "mnuAddFriend"
                                          << "vttxtadd.txt"
                                          << "";
        // With the ID appended the script reads x=42, a complete statement.
        QTest::newRow("F3, data") << "mnuComment"
                                  << "vttxtcmt.txt"
                                  << "data:text/html,<script>x=";
        QTest::newRow("F4, chrome") << "mnuMessage"
                                    << "vttxtmsg.txt"
                                    << "chrome://inducebrowsercrashforrealz/";
    }
    void singleProfileKeepsTheAddressBox() {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        server.setText(text, prefix);
        WindowFixture fx(server.baseUrl());
        fx.make();
        // The queued 7 differs from the hovered 42, so the checks below can tell which of the two
        // was used.
        capture(fx, {QStringLiteral("7")}, server.baseUrl());
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        const QString before = address->text();
        const QString shown = fx.main()->LocationURL();

        // The item works on the link hovered last and not on the queue, hence 42 in the
        // navigation.
        fx.main()->hover(profile(QStringLiteral("42")));
        fx.trigger(item);

        QCOMPARE(fx.main()->navigations().last(), prefix + QStringLiteral("42"));
        QCOMPARE(fx.main()->LocationURL(), shown);
        QCOMPARE(address->text(), before);
        // The 42 was not queued and the 7 was not used up.
        QCOMPARE(items(fx.find<QListWidget>(QStringLiteral("lstOne"))), QStringList{"7"});
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));
        QCOMPARE(fx.boxes.shown.size(), 1);
        // Fixes the layout: heading, blank line, address, blank line, and only then the reason.
        QVERIFY2(fx.boxes.shown[0].text.startsWith(QStringLiteral("This address was not opened:\n\n") +
                                                   visibleAddress(prefix + QStringLiteral("42")) + "\n\n"),
                 qPrintable(fx.boxes.shown[0].text));
        // The ID did not come from the queue, so the box must not speak of one, unlike that of the
        // Speed button.
        QVERIFY(!fx.boxes.shown[0].text.contains(QStringLiteral("queue")));
    }

    // The same text opens when typed and not when the publisher supplies it.
    void typedIsCompletedFormedIsNot() {
        // Both texts are set before the window is made; the empty prefix serves the later step
        // with the bare ID.
        server.setText(QStringLiteral("vttxthom.txt"), QStringLiteral("example.org/net/home"));
        server.setText(QStringLiteral("vttxtadd.txt"), QString());
        WindowFixture fx(server.baseUrl());
        fx.make();
        const QString shown = fx.main()->LocationURL();
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));

        // Home sends the publisher's text as it stands. Without a scheme it is refused and the
        // page stays.
        fx.find<QPushButton>(QStringLiteral("cmdHome"))->click();
        QCOMPARE(fx.main()->navigations().last(), QStringLiteral("example.org/net/home"));
        QCOMPARE(fx.main()->LocationURL(), shown);

        typeInto(address, QStringLiteral("example.org/net/home"));
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(fx.main()->LocationURL(), QStringLiteral("https://example.org/net/home"));
        fx.find<QPushButton>(QStringLiteral("cmdGo"))->click();
        QCOMPARE(fx.main()->navigations().last(), QStringLiteral("https://example.org/net/home"));

        // A typed text that the program then forms anew is the program's:
        // with an empty prefix the bare ID is not made into a host.
        typeInto(address, QStringLiteral("2130706433"));
        // Typing and queueing the same number leaves the source of the text as the only difference
        // between the Speed button and Go.
        capture(fx, {QStringLiteral("2130706433")}, server.baseUrl());
        fx.find<QPushButton>(QStringLiteral("cmdAddOne"))->click();
        QCOMPARE(fx.main()->navigations().last(), QStringLiteral("2130706433"));
        // The refused ID is still counted.
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));
        QCOMPARE(address->text(), QStringLiteral("2130706433"));
        // Still the person's own text: Go completes it.
        fx.find<QPushButton>(QStringLiteral("cmdGo"))->click();
        // A number typed as the host is completed with http, whereas example.org above got https.
        QCOMPARE(fx.main()->navigations().last(), QStringLiteral("http://2130706433"));

        // The page shown, written back after a load, is the program's again.
        fx.main()->finishLoad();
        // A finished load writes the browser's location into the box and so replaces the typed
        // text.
        QCOMPARE(address->text(), QStringLiteral("http://2130706433"));
        // This text is overwritten by the load before Go is pressed, so Go opens the shown page
        // again and never asks for localhost:8080.
        typeInto(address, QStringLiteral("localhost:8080"));
        fx.main()->finishLoad();
        fx.find<QPushButton>(QStringLiteral("cmdGo"))->click();
        QCOMPARE(fx.main()->navigations().last(), QStringLiteral("http://2130706433"));
    }

    // The small browser has its own box and button but follows the same rule: typed text is
    // completed, and a refused address leaves both the page and the text alone.
    void smallBrowserCompletesTypedText() {
        WindowFixture fx(server.baseUrl());
        fx.make();
        fx.trigger(QStringLiteral("mnuVTTool"));
        auto *box = fx.find<QLineEdit>(QStringLiteral("txtURL2"));
        const QString start = server.url(QStringLiteral("/msqzt.htm"));
        QCOMPARE(fx.small()->LocationURL(), start);

        typeInto(box, QStringLiteral("example.org"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(fx.small()->LocationURL(), QStringLiteral("https://example.org"));

        typeInto(box, QStringLiteral("file:///etc/passwd"));
        // Go is used here and Return above, so both ways of opening are covered.
        fx.find<QPushButton>(QStringLiteral("cmdGo2"))->click();
        QCOMPARE(fx.small()->navigations().last(), QStringLiteral("file:///etc/passwd"));
        QCOMPARE(fx.small()->LocationURL(), QStringLiteral("https://example.org"));
        QCOMPARE(box->text(), QStringLiteral("file:///etc/passwd"));
    }
};

// Supplies main() with an application object. The .moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestRefusedActions)
#include "tst_refused_actions.moc"
