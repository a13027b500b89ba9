// Startup against the demo publisher on loopback: stored settings, list
// selections, the seven remote settings, and the failure rule.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "demoserver.h"
#include "fakes.h"

using Values = QMap<QString, QString>;
Q_DECLARE_METATYPE(Values)

namespace {

const QString kMessage = QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!");

// Reads the value of one named control or state variable after startup.
QString observe(VTPro3 *w, const QString &what) {
    if (what == u"txtNmbr")
        return w->txtNmbr->text();
    if (what == u"cboSize")
        return w->cboSize->currentText();
    if (what == u"cboFont")
        return w->cboFont->currentText();
    if (what == u"cboColor")
        return w->cboColor->currentText();
    if (what == u"txt1st")
        return w->txt1st->text();
    if (what == u"txt2nd")
        return w->txt2nd->text();
    if (what == u"txt3rd")
        return w->txt3rd->text();
    if (what == u"homeUrl")
        return w->homeUrl;
    if (what == u"idMarker")
        return w->idMarker;
    if (what == u"idOffset")
        return QString::number(w->idOffset);
    if (what == u"searchUrl")
        return w->searchUrl;
    if (what == u"movieNumber")
        return QString::number(w->movieNumber);
    return QStringLiteral("?") + what;
}

// The demo publisher's seven texts, with BASE for its address.
Values demoTexts() {
    return {{"txt1st", "BASE/net/addfriend?friendID="},
            {"txt2nd", "BASE/net/comment?friendID="},
            {"txt3rd", "BASE/net/message?friendID="},
            {"homeUrl", "BASE/net/home"},
            {"idMarker", "friendid="},
            {"idOffset", "8"},
            {"searchUrl", "BASE/net/search"}};
}
Values emptyReceivers() {
    return {{"txt1st", ""},   {"txt2nd", ""},    {"txt3rd", ""},   {"homeUrl", ""},
            {"idMarker", ""}, {"idOffset", "0"}, {"searchUrl", ""}};
}
Values merged(Values a, const Values &b) {
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
    DemoServer server;

private slots:
    void initTestCase() { QVERIFY(server.start(120)); }
    void init() { server.reset(); }

    void sequence_data() {
        QTest::addColumn<Values>("stored");  // key -> stored text
        QTest::addColumn<Values>("texts");   // remote file -> body
        QTest::addColumn<QString>("fault");  // "path=mode"
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("message");
        QTest::addColumn<Values>("expected");

        const Values firstRun = merged(demoTexts(), {{"txtNmbr", "0"},
                                                     {"cboSize", "10"},
                                                     {"cboFont", "Arial"},
                                                     {"cboColor", "Black"},
                                                     {"movieNumber", "1"}});
        QTest::newRow("first run") << Values{} << Values{} << QString() << false << false << firstRun;
        QTest::newRow("stored list indices")
            << Values{{"SizeVar", "3"}, {"FontVar", "5"}, {"ColorVar", "1"}} << Values{} << QString() << false
            << false << Values{{"cboSize", "16"}, {"cboFont", "Impact"}, {"cboColor", "Red"}};
        QTest::newRow("number with trailing text") << Values{{"nbrVar", " 12ab"}} << Values{} << QString()
                                                   << false << false << Values{{"txtNmbr", "12"}};
        QTest::newRow("hex number") << Values{{"nbrVar", "&H1F"}} << Values{} << QString() << false << false
                                    << Values{{"txtNmbr", "31"}};
        QTest::newRow("exponent number")
            << Values{{"nbrVar", "1.5E1"}, {"SizeVar", "1.5E0"}} << Values{} << QString() << false << false
            << Values{{"txtNmbr", "15"}, {"cboSize", "14"}};
        QTest::newRow("index beyond its list")
            << Values{{"SizeVar", "9"}, {"ColorVar", "99999"}} << Values{} << QString() << false << false
            << merged(demoTexts(), {{"cboSize", "10"}, {"cboColor", "Black"}, {"movieNumber", "1"}});
        QTest::newRow("server refused")
            << Values{} << Values{} << QString() << true << true
            << merged(emptyReceivers(), {{"movieNumber", "1"}, {"cboSize", "10"}, {"txtNmbr", "0"}});
        QTest::newRow("offset not a number")
            << Values{} << Values{{"nmbro2.txt", "abc"}} << QString() << false << true
            << merged(demoTexts(), {{"idOffset", "0"}, {"searchUrl", ""}});
        QTest::newRow("offset out of range") << Values{} << Values{{"nmbro2.txt", "40000"}} << QString()
                                             << false << true << Values{{"idOffset", "0"}, {"searchUrl", ""}};
        QTest::newRow("offset 8.5 rounds to even") << Values{} << Values{{"nmbro2.txt", "8.5"}} << QString()
                                                   << false << false << Values{{"idOffset", "8"}};
        QTest::newRow("offset 9.5 rounds to even")
            << Values{} << Values{{"nmbro2.txt", "9.5\r\n"}} << QString() << false << false
            << Values{{"idOffset", "10"}};
        QTest::newRow("line breaks kept") << Values{}
                                          << Values{{"frid.txt", "friendid=\n"},
                                                    {"vttxthom.txt", "BASE/net/home\r\n"},
                                                    {"vttxtadd.txt", "BASE/net/addfriend?friendID=\n"}}
                                          << QString() << false << false
                                          << Values{{"idMarker", "friendid=\n"},
                                                    {"homeUrl", "BASE/net/home\r\n"},
                                                    {"txt1st", "BASE/net/addfriend?friendID=\n"}};
        QTest::newRow("error status fails")
            << Values{} << Values{} << QStringLiteral("/texts/vttxtcmt.txt=status500") << false << true
            << merged(emptyReceivers(), {{"txt1st", "BASE/net/addfriend?friendID="}});
        QTest::newRow("reply past the time-out fails")
            << Values{} << Values{} << QStringLiteral("/texts/VTTXTgoogle.txt=hang") << false << true
            << merged(demoTexts(), {{"searchUrl", ""}});
        QTest::newRow("body over the cap fails")
            << Values{} << Values{} << QStringLiteral("/texts/vttxthom.txt=huge") << false << true
            << Values{{"txt3rd", "BASE/net/message?friendID="}, {"homeUrl", ""}, {"idMarker", ""}};
    }
    void sequence() {
        QFETCH(Values, stored);
        QFETCH(Values, texts);
        QFETCH(QString, fault);
        QFETCH(bool, refused);
        QFETCH(bool, message);
        QFETCH(Values, expected);

        const QString base = server.baseUrl();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            server.setText(it.key(), QString(it.value()).replace(QStringLiteral("BASE"), base));
        if (!fault.isEmpty())
            server.setFault(fault.section(u'=', 0, 0), fault.section(u'=', 1));

        WindowFixture fx(refused ? QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort())
                                 : base);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            fx.setStored(it.key(), it.value());
        VTPro3 *w = fx.make();

        if (!fault.isEmpty())
            server.setFault(fault.section(u'=', 0, 0), QStringLiteral("clear"));
        const QMap<QString, QString> demoBodies = {{"vttxtadd.txt", "BASE/net/addfriend?friendID="},
                                                   {"vttxtcmt.txt", "BASE/net/comment?friendID="},
                                                   {"vttxtmsg.txt", "BASE/net/message?friendID="},
                                                   {"vttxthom.txt", "BASE/net/home"},
                                                   {"frid.txt", "friendid="},
                                                   {"nmbro2.txt", "8"},
                                                   {"VTTXTgoogle.txt", "BASE/net/search"}};
        for (auto it = texts.begin(); it != texts.end(); ++it)
            server.setText(it.key(),
                           QString(demoBodies.value(it.key())).replace(QStringLiteral("BASE"), base));

        QCOMPARE(fx.boxes.shown.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(fx.boxes.shown[0].caption, QStringLiteral("VTPro3"));
            QCOMPARE(fx.boxes.shown[0].text, kMessage);
            QCOMPARE(fx.boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
            QCOMPARE(fx.boxes.shown[0].icon, MessageBoxes::Icon::None);
        }
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(observe(w, it.key()), QString(it.value()).replace(QStringLiteral("BASE"), base));

        // Both browsers were sent to their start pages and made silent, whatever came after.
        QCOMPARE(fx.main()->navigations(), QStringList{w->txtUrl->text()});
        QCOMPARE(fx.small()->navigations(), QStringList{w->txtURL2->text()});
        QVERIFY(fx.main()->silent() && fx.small()->silent());
        QVERIFY(!w->mnuCC->isEnabled());
        QVERIFY(w->mnuCC->isChecked());
    }

    void sevenFetchesShareOneConnection() {
        WindowFixture fx(server.baseUrl());
        fx.make();
        QVERIFY(fx.boxes.shown.isEmpty());
        QCOMPARE(server.connections(), 1);
    }

    void anotherFolderStartsAfresh() {
        WindowFixture fx(server.baseUrl());
        fx.setStored(QStringLiteral("SizeVar"), QStringLiteral("3"));
        fx.setStored(QStringLiteral("nbrVar"), QStringLiteral("42"));
        fx.programFolder += QStringLiteral("-moved");
        fx.setConfig(QStringLiteral("PublisherUrl"), server.baseUrl());
        VTPro3 *w = fx.make();
        QCOMPARE(w->cboSize->currentText(), QStringLiteral("10"));
        QCOMPARE(w->txtNmbr->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
