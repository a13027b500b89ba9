// Startup against the demo publisher on loopback: stored settings, list
// selections, the seven remote settings, and the failure rule, each read where
// a person meets it.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "windowtest.h"

using Values = QMap<QString, QString>;
// Lets the map be a column type in addColumn and QFETCH. The alias is needed because the comma in
// QMap<QString, QString> would split the macro's argument.
Q_DECLARE_METATYPE(Values)

namespace {

// Compared letter by letter, including the two blanks after the exclamation mark.
const QString kMessage = QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!");
// A profile link: with the demo marker and offset the ID after the marker is cut.
const QString kProbe = QStringLiteral("http://n.test/p?friendid=123456");

// The demo publisher's seven texts as they show, with BASE for its address.
Values demoTexts() {
    // The keys are names that observe() understands. BASE stays a placeholder here and is replaced
    // in sequence() with the running server's address.
    return {{"txt1st", "BASE/net/addfriend?friendID="},
            {"txt2nd", "BASE/net/comment?friendID="},
            {"txt3rd", "BASE/net/message?friendID="},
            {"home", "BASE/net/home"},
            {"search", "BASE/net/search"},
            {"cut", "123456"}};
}
// The same keys when no text was taken. Without a marker no ID can be cut, hence "(none)".
Values emptyReceivers() {
    return {{"txt1st", ""}, {"txt2nd", ""}, {"txt3rd", ""}, {"home", ""}, {"search", ""}, {"cut", "(none)"}};
}
// Takes the first map by value, so the caller's map is unchanged. Entries of b win: merging
// {"search", ""} into demoTexts() blanks the search address and keeps the other five.
Values merged(Values a, const Values &b) {
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

}  // namespace

// Almost everything runs through one table: a row prepares stored values, texts and faults, and
// names what to observe after startup. Only the expected keys are checked, so a row can limit
// itself to what it is about.
class TestStartup : public WindowTest {
    Q_OBJECT

    // What a person finds of one startup value:
    //   txtNmbr, txt1st .. txt3rd  the template panel's boxes
    //   cboSize ..., cboSize# ...  a combo box's text, and the index shown as selected
    //   home, search               the address that Home or Search puts into the address box
    //   cut                        the ID that F1 queues from kProbe, "(none)" for none
    //   next movie                 the movie the top panel plays after one rotation tick
    QString observe(const QString &what) {
        if (what.startsWith(u"txt"))
            return find<QLineEdit>(what)->text();
        // Has to come before the "cbo" test, which "cboSize#" would also pass. The last character
        // is cut off to get the name of the box.
        if (what.endsWith(u'#'))
            return QString::number(find<QComboBox>(what.chopped(1))->currentIndex());
        if (what.startsWith(u"cbo"))
            return find<QComboBox>(what)->currentText();
        // These addresses show nowhere until used, so the button is pressed and the address box
        // read.
        if (what == u"home" || what == u"search") {
            click(what == u"home" ? QStringLiteral("cmdHome") : QStringLiteral("cmdGoogle"));
            return find<QLineEdit>(QStringLiteral("txtUrl"))->text();
        }
        if (what == u"cut") {
            auto *queue = find<QListWidget>(QStringLiteral("lstOne"));
            // F1 may queue nothing. Comparing the counts keeps an older last entry from being
            // taken for the new ID.
            const int before = queue->count();
            fx->main()->hover(kProbe);
            trigger(QStringLiteral("mnuNumbers"));
            return queue->count() > before ? queue->item(queue->count() - 1)->text()
                                           : QStringLiteral("(none)");
        }
        if (what == u"next movie") {
            // Moves the rotation on by one, so this observation changes what a second one would
            // find. Only the file name after the last slash is returned.
            tick(QStringLiteral("Timer2"));
            return find<MoviePanel>(QStringLiteral("swfOne"))->Movie().section(u'/', -1);
        }
        // A misspelt key gives "?" and its name, which matches no expected value, so the row fails
        // instead of passing unnoticed.
        return QStringLiteral("?") + what;
    }

private slots:
    // An empty map or text means that this part is left as the demo set-up has it.
    void sequence_data() {
        QTest::addColumn<Values>("stored");  // key -> stored text
        QTest::addColumn<Values>("texts");   // remote file -> body
        QTest::addColumn<QString>("fault");  // "path=mode"
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("message");
        QTest::addColumn<Values>("expected");

        // With nothing stored the number is 0 and each list stands at its first entry. Startup
        // shows the first movie, so one tick leads to mspace2.swf.
        const Values firstRun = merged(demoTexts(), {{"txtNmbr", "0"},
                                                     {"cboSize", "10"},
                                                     {"cboSize#", "0"},
                                                     {"cboFont", "Arial"},
                                                     {"cboColor", "Black"},
                                                     {"next movie", "mspace2.swf"}});
        QTest::newRow("first run") << Values{} << Values{} << QString() << false << false << firstRun;
        // The stored numbers count from zero: 3 selects the fourth size, 16.
        QTest::newRow("stored list indices")
            << Values{{"SizeVar", "3"}, {"FontVar", "5"}, {"ColorVar", "1"}} << Values{} << QString() << false
            << false
            << Values{{"cboSize", "16"}, {"cboSize#", "3"}, {"cboFont", "Impact"}, {"cboColor", "Red"}};
        // The leading blank is skipped and reading stops at the first character that is no digit,
        // which leaves 12.
        QTest::newRow("number with trailing text") << Values{{"nbrVar", " 12ab"}} << Values{} << QString()
                                                   << false << false << Values{{"txtNmbr", "12"}};
        // &H marks a hexadecimal number: 1 * 16 + 15 = 31.
        QTest::newRow("hex number") << Values{{"nbrVar", "&H1F"}} << Values{} << QString() << false << false
                                    << Values{{"txtNmbr", "31"}};
        // 1.5E1 is 15. 1.5E0 is 1.5, which rounds to index 2, the size 14.
        QTest::newRow("exponent number")
            << Values{{"nbrVar", "1.5E1"}, {"SizeVar", "1.5E0"}} << Values{} << QString() << false << false
            << Values{{"txtNmbr", "15"}, {"cboSize", "14"}};
        // An index past the end falls back to the first entry without a message, and startup goes
        // on to fetch all the texts.
        QTest::newRow("index beyond its list")
            << Values{{"SizeVar", "9"}, {"ColorVar", "99999"}} << Values{} << QString() << false << false
            << merged(demoTexts(), {{"cboSize", "10"},
                                    {"cboSize#", "0"},
                                    {"cboColor", "Black"},
                                    {"cboColor#", "0"},
                                    {"next movie", "mspace2.swf"}});
        // Without the publisher all receivers stay empty, yet the local defaults and the movie
        // rotation still work.
        QTest::newRow("server refused")
            << Values{} << Values{} << QString() << true << true
            << merged(emptyReceivers(), {{"next movie", "mspace2.swf"}, {"cboSize", "10"}, {"txtNmbr", "0"}});
        // The offset is the sixth text. The five before it are kept, the search address after it
        // is never taken, and the offset stays 0. The cut starts offset + 1 characters into
        // "friendid=123456", so 0 gives "riendid=123456".
        QTest::newRow("offset not a number")
            << Values{} << Values{{"nmbro2.txt", "abc"}} << QString() << false << true
            << merged(demoTexts(), {{"cut", "riendid=123456"}, {"search", ""}});
        // 40000 is a number but not an accepted one, and it ends just as "abc" does.
        QTest::newRow("offset out of range")
            << Values{} << Values{{"nmbro2.txt", "40000"}} << QString() << false << true
            << Values{{"cut", "riendid=123456"}, {"search", ""}};
        // A half goes to the even neighbour: 8.5 becomes 8, and 8 + 1 characters are exactly the
        // length of "friendid=".
        QTest::newRow("offset 8.5 rounds to even") << Values{} << Values{{"nmbro2.txt", "8.5"}} << QString()
                                                   << false << false << Values{{"cut", "123456"}};
        // 9.5 becomes 10, so eleven characters are skipped and "3456" is left. The line break
        // after the number does no harm.
        QTest::newRow("offset 9.5 rounds to even") << Values{} << Values{{"nmbro2.txt", "9.5\r\n"}}
                                                   << QString() << false << false << Values{{"cut", "3456"}};
        // The marker keeps its line break, so the probe holds no marker.
        QTest::newRow("line breaks kept") << Values{}
                                          << Values{{"frid.txt", "friendid=\n"},
                                                    {"vttxthom.txt", "BASE/net/home\r\n"},
                                                    {"vttxtadd.txt", "BASE/net/addfriend?friendID=\n"}}
                                          << QString() << false << false
                                          << Values{{"cut", "(none)"},
                                                    {"home", "BASE/net/home\r\n"},
                                                    {"txt1st", "BASE/net/addfriend?friendID=\n"}};
        // The second text fails: the first is kept and nothing after it is taken, even though
        // those texts could be fetched.
        QTest::newRow("error status fails")
            << Values{} << Values{} << QStringLiteral("/texts/vttxtcmt.txt=status500") << false << true
            << merged(emptyReceivers(), {{"txt1st", "BASE/net/addfriend?friendID="}});
        // The last text fails, so only the search address is missing.
        QTest::newRow("reply past the time-out fails")
            << Values{} << Values{} << QStringLiteral("/texts/VTTXTgoogle.txt=hang") << false << true
            << merged(demoTexts(), {{"search", ""}});
        // The fourth text fails. The three prefixes are in place, but the marker comes later in
        // the list, so no ID can be cut.
        QTest::newRow("body over the cap fails")
            << Values{} << Values{} << QStringLiteral("/texts/vttxthom.txt=huge") << false << true
            << Values{{"txt3rd", "BASE/net/message?friendID="}, {"home", ""}, {"cut", "(none)"}};
    }
    void sequence() {
        QFETCH(Values, stored);
        QFETCH(Values, texts);
        QFETCH(QString, fault);
        QFETCH(bool, refused);
        QFETCH(bool, message);
        QFETCH(Values, expected);

        const QString base = server->baseUrl();
        // Each value is copied first, because replace() changes the string in place and the
        // fetched map is to stay as it is.
        for (auto it = texts.begin(); it != texts.end(); ++it)
            server->setText(it.key(), QString(it.value()).replace(QStringLiteral("BASE"), base));
        // Splits at the first equals sign: "/texts/vttxtcmt.txt=status500" gives the path and the
        // mode "status500".
        if (!fault.isEmpty())
            server->setFault(fault.section(u'=', 0, 0), fault.section(u'=', 1));
        // Points the window at a port where nobody listens, so the connection itself is refused.
        if (refused)
            fx->setConfig(QStringLiteral("PublisherUrl"),
                          QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort()));
        for (auto it = stored.begin(); it != stored.end(); ++it)
            fx->setStored(it.key(), it.value());
        // Texts, fault, configuration and stored values all have to be in place by now, since
        // startup reads them.
        start();

        // Even when several texts are missing there is one message and not one for each.
        QCOMPARE(fx->boxes.shown.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(fx->boxes.shown[0].caption, QStringLiteral("VTPro3"));
            QCOMPARE(fx->boxes.shown[0].text, kMessage);
            QCOMPARE(fx->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
            QCOMPARE(fx->boxes.shown[0].icon, MessageBoxes::Icon::None);
        }
        // Both browsers were sent to their start pages and made silent, whatever came after.
        QCOMPARE(fx->main()->navigations(), QStringList{find<QLineEdit>(QStringLiteral("txtUrl"))->text()});
        QCOMPARE(fx->small()->navigations(), QStringList{find<QLineEdit>(QStringLiteral("txtURL2"))->text()});
        QVERIFY(fx->main()->silent() && fx->small()->silent());
        QVERIFY(!find<QAction>(QStringLiteral("mnuCC"))->isEnabled());
        QVERIFY(find<QAction>(QStringLiteral("mnuCC"))->isChecked());

        // Where the person looks: the template panel and the tool view's composer.
        revealTemplatePanel();
        trigger(QStringLiteral("mnuVTTool"));
        // Goes through the keys in sorted order, not in the order a row lists them. BASE is
        // replaced in the expected text just as it was in the served one.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(observe(it.key()), QString(it.value()).replace(QStringLiteral("BASE"), base));
    }

    void sevenFetchesOnSixConnections() {
        // Plain HTTP/1.1: up to six connections at once, as browsers open them.
        start();
        // Without a failure all seven texts were taken, so the count below belongs to a complete
        // startup.
        QVERIFY(fx->boxes.shown.isEmpty());
        // At least two connections show that the fetches overlap. At most six for seven fetches
        // means that at least one connection was used again.
        QVERIFY2(server->connections() >= 2 && server->connections() <= 6,
                 qPrintable(QString::number(server->connections())));
    }

    // Stored settings belong to the folder the program runs from, so a moved program must not find
    // those of the old place.
    void anotherFolderStartsAfresh() {
        fx->setStored(QStringLiteral("SizeVar"), QStringLiteral("3"));
        fx->setStored(QStringLiteral("nbrVar"), QStringLiteral("42"));
        // Changed after the values are stored and before startup, so the values lie under the old
        // folder and the window looks under the new one.
        fx->programFolder += QStringLiteral("-moved");
        // The publisher's address is set again for the new folder, so that startup can reach the
        // demo server.
        fx->setConfig(QStringLiteral("PublisherUrl"), server->baseUrl());
        start();
        // The defaults 10 and 0 appear, not the 16 and 42 that the stored values would give.
        QCOMPARE(find<QComboBox>(QStringLiteral("cboSize"))->currentText(), QStringLiteral("10"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("txtNmbr"))->text(), QStringLiteral("0"));
    }
};

// The .moc file follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
