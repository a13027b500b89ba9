// The program's main job as a person does it, with the real browser against
// the demo network: the pointer rests on profile links, F1 queues them, the
// Speed button works through the queue; F2/F3/F4, Back, the template panel and
// closing with a non-empty queue.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "core/settingkeys.h"
#include "endtoendtest.h"
#include "person.h"

class TestFriendQueue : public EndToEndTest {
    Q_OBJECT
public:
    TestFriendQueue() : EndToEndTest(QStringLiteral("/net/members?page=test")) {}

private:
    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }
    QString profile(const QString &id) const {
        return server.url(QStringLiteral("/net/profile?friendid=") + id);
    }
    QString text(const QString &name) const {
        if (auto *box = qobject_cast<QLineEdit *>(find(name)))
            return box->text();
        return find<QLabel>(name)->text();
    }

    // Waits until the page shown is the document of an address containing
    // `part`, fully loaded. The view's url() changes as soon as a navigation is
    // asked for, so the document itself is asked.
    bool arrived(const QString &part, int timeoutMs = 10000) {
        return QTest::qWaitFor(
            [&] {
                const QStringList state =
                    RealWindowFixture::runJs(fx->main(),
                                             QStringLiteral("location.href + '\\n' + document.readyState"))
                        .toString()
                        .split(u'\n');
                return state.size() == 2 && state[0].contains(part) &&
                       state[1] == QLatin1String("complete") && !fx->main()->view()->page()->isLoading() &&
                       fx->main()->LocationURL() == state[0];
            },
            timeoutMs);
    }
    // Loads an address as typed into the address box and confirmed with Go.
    bool load(const QString &address) {
        if (!typeInto(QStringLiteral("txtUrl"), address))
            return false;
        QSignalSpy started(fx->main(), &WebBrowser::DownloadBegin);
        if (!clickOn(find(QStringLiteral("cmdGo"))) || (started.isEmpty() && !started.wait(10000)))
            return false;
        return arrived(address);
    }
    // Rests the real pointer on the link with the element id and waits until
    // the status box shows its address.
    bool hoverLink(const QString &elementId, const QString &expectedStatus) {
        const QVariantList r =
            RealWindowFixture::runJs(fx->main(),
                                     QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                    ".getBoundingClientRect();"
                                                    "return [r.left+r.width/2, r.top+r.height/2];})()")
                                         .arg(elementId))
                .toList();
        if (r.size() != 2)
            return false;
        QWebEngineView *view = fx->main()->view();
        const QPoint target = view->mapToGlobal(QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())));
        // Two moves, so the page sees motion even when the pointer already rests there.
        if (!xdo::moveTo(target + QPoint(4, 0)) || !xdo::moveTo(target))
            return false;
        return QTest::qWaitFor([&] { return text(QStringLiteral("txtST")) == expectedStatus; }, 5000);
    }
    // Clicks into a text box and types over its text with real keys.
    bool typeInto(const QString &name, const QString &text) {
        QWidget *box = find(name);
        if (!clickOn(box) || !QTest::qWaitFor([&] { return box->hasFocus(); }, 5000))
            return false;
        if (!xdo::key(QStringLiteral("ctrl+a")) || !xdo::run({QStringLiteral("type"), text}))
            return false;
        return QTest::qWaitFor([&] { return this->text(name) == text; }, 5000);
    }
    // Hovers a test member and presses F1.
    bool capture(const QString &id) {
        const int before = text(QStringLiteral("lblCount")).toInt();
        if (!hoverLink(QStringLiteral("m") + id, profile(id)) || !xdo::key(QStringLiteral("F1")))
            return false;
        return QTest::qWaitFor(
            [&] { return text(QStringLiteral("lblCount")) == QString::number(before + 1); }, 5000);
    }

private slots:
    void initTestCase() {
        EndToEndTest::initTestCase();
        QVERIFY(fx->boxes.shown.isEmpty());  // the publisher's settings arrived
        QVERIFY(arrived(testPage()));
    }
    void init() { server.reset(); }

    void speedAddInCaptureOrder() {
        for (const char *id : {"111", "222", "333"})
            QVERIFY2(capture(QString::fromLatin1(id)), id);
        QCOMPARE(text("lblCount"), QStringLiteral("3"));

        for (const char *id : {"111", "222", "333"}) {
            QVERIFY(clickOn(find("cmdAddOne")));
            const QString page =
                server.url(QStringLiteral("/net/addfriend?friendID=")) + QString::fromLatin1(id);
            QVERIFY2(arrived(page), qPrintable(fx->main()->LocationURL()));
            QTRY_COMPARE(text("txtUrl"), page);
            QTRY_COMPARE(text("lblDone"), QStringLiteral("Done"));
        }
        QCOMPARE(server.actions(), (QStringList{"addfriend 111", "addfriend 222", "addfriend 333"}));
        QCOMPARE(text("lblCount"), QStringLiteral("0"));
        QCOMPARE(find<QListWidget>("lstOne")->count(), 0);

        // A fourth click finds the queue empty.
        QVERIFY(clickOn(find("cmdAddOne")));
        QTRY_COMPARE(fx->boxes.shown.size(), 1);
        QVERIFY(fx->boxes.shown[0].text.startsWith(QStringLiteral("No more to add!")));
        fx->boxes.shown.clear();
        QCOMPARE(server.actions().size(), 3);
    }

    void speedModes() {
        QVERIFY(load(testPage()));
        QVERIFY(capture(QStringLiteral("222")));
        QVERIFY(capture(QStringLiteral("111")));
        trigger("mnuSCom");
        QVERIFY(clickOn(find("cmdAddOne")));
        QVERIFY(arrived(QStringLiteral("/net/comment?friendID=222")));
        trigger("mnuSMsg");
        QVERIFY(clickOn(find("cmdAddOne")));
        QVERIFY(arrived(QStringLiteral("/net/message?friendID=111")));
        trigger("mnuSAdd");
        QCOMPARE(server.actions(), (QStringList{"comment 222", "message 111"}));
        QCOMPARE(text("lblCount"), QStringLiteral("0"));
    }

    void singleProfileKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("action");
        QTest::newRow("F2") << "F2"
                            << "111"
                            << "addfriend";
        QTest::newRow("F3") << "F3"
                            << "222"
                            << "comment";
        QTest::newRow("F4") << "F4"
                            << "333"
                            << "message";
    }
    void singleProfileKeys() {
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, action);
        QVERIFY(load(testPage()));
        QVERIFY(hoverLink(QStringLiteral("m") + id, profile(id)));
        QVERIFY(xdo::key(key));
        QVERIFY(arrived(QStringLiteral("/net/%1?friendID=%2").arg(action, id)));
        QCOMPARE(server.actions(), QStringList{action + u' ' + id});
        QCOMPARE(text("lblCount"), QStringLiteral("0"));  // the queue is not involved
    }

    void backSteps_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("steps");
        QTest::newRow("Back x2") << "cmdTwo" << 2;
        QTest::newRow("Back x4") << "cmdFour" << 4;
    }
    void backSteps() {
        QFETCH(QString, button);
        QFETCH(int, steps);
        const QStringList pages{server.url(QStringLiteral("/net/members?page=1")),
                                server.url(QStringLiteral("/net/members?page=2")),
                                server.url(QStringLiteral("/net/members?page=3")),
                                server.url(QStringLiteral("/net/search")),
                                server.url(QStringLiteral("/net/help"))};
        for (const QString &p : pages)
            QVERIFY(load(p));

        QVERIFY(clickOn(find(button)));

        const QString expected = pages[pages.size() - 1 - steps];
        QVERIFY2(arrived(expected), qPrintable(fx->main()->LocationURL()));
        // Nothing further arrives after the last step has landed.
        QVERIFY(person::markerArrives(fx->main(), server));
        QCOMPARE(fx->main()->LocationURL(), expected);
        QTRY_COMPARE(text("txtUrl"), expected);
    }

    void enterInTheAddressBox() {
        QVERIFY(load(server.url(QStringLiteral("/net/home"))));
        QVERIFY(typeInto("txtUrl", testPage()));
        QSignalSpy started(fx->main(), &WebBrowser::DownloadBegin);
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QVERIFY(started.wait(10000));
        QVERIFY(arrived(testPage()));
        // The keyboard focus ends inside the page, so F1 works at once.
        QWidget *page = fx->main()->view()->focusProxy();
        QTRY_VERIFY(page && page->hasFocus());
        // And stays there once the page has had its say.
        QVERIFY(person::markerArrives(fx->main(), server));
        QVERIFY(page->hasFocus());
    }

    void accessCodeAndScriptsStayLocal() {
        QVERIFY(load(testPage()));
        // Typed as a person would, confirmed with Enter.
        QVERIFY(typeInto("txtUrl", QStringLiteral("806.qkz")));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QTRY_VERIFY(find("txt1st")->isVisible());
        QVERIFY(find("lstOne")->isVisible());
        QCOMPARE(text("txtUrl"), testPage());
        QVERIFY(xdo::handled());
        QVERIFY(person::markerArrives(fx->main(), server));
        QCOMPARE(fx->main()->LocationURL(), testPage());
        for (const QString &r : server.requests())
            QVERIFY2(!r.contains(QStringLiteral("806")), qPrintable(r));

        // A javascript: prefix is never run in the page, and the ID stays queued.
        const QString title =
            RealWindowFixture::runJs(fx->main(), QStringLiteral("document.title")).toString();
        QVERIFY(typeInto("txt1st", QStringLiteral("javascript:document.title='ran';void 0;//")));
        QVERIFY(capture(QStringLiteral("111")));
        QVERIFY(clickOn(find("cmdAddOne")));
        QVERIFY(xdo::handled());
        QVERIFY(person::markerArrives(fx->main(), server));
        QCOMPARE(text("lblCount"), QStringLiteral("1"));
        QCOMPARE(RealWindowFixture::runJs(fx->main(), QStringLiteral("document.title")).toString(), title);
        QCOMPARE(fx->main()->LocationURL(), testPage());

        // An edited prefix takes effect at the next click.
        QVERIFY(typeInto("txt1st", server.url(QStringLiteral("/net/message?friendID="))));
        QVERIFY(clickOn(find("cmdAddOne")));
        QVERIFY(arrived(QStringLiteral("/net/message?friendID=111")));
        QCOMPARE(server.actions(), QStringList{"message 111"});
        QCOMPARE(text("lblCount"), QStringLiteral("0"));
        QVERIFY(clickOn(find("cmdCls")));
        QTRY_VERIFY(!find("txt1st")->isVisible());
    }

    // Last: the window closes.
    void closeAsksWhileQueueNotEmpty() {
        QVERIFY(load(testPage()));
        QVERIFY(capture(QStringLiteral("222")));
        fx->boxes.shown.clear();
        fx->boxes.answers = {MessageBoxes::Answer::No, MessageBoxes::Answer::Yes};

        QVERIFY(xdo::key(QStringLiteral("alt+F4")));  // closed through the window manager
        QTRY_COMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].caption, QStringLiteral("Discard database info?"));
        // The answer was taken while the close was asked for; the window stays.
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QCOMPARE(find<QListWidget>("lstOne")->count(), 1);

        QVERIFY(xdo::key(QStringLiteral("alt+F4")));
        QTRY_COMPARE(fx->boxes.shown.size(), 2);
        QTRY_VERIFY(!w->isVisible());
        SettingsStore onDisk(fx->store->path());
        QCOMPARE(onDisk.getSetting(settingkeys::appNameFor(fx->programFolder), settingkeys::SizeVar.section,
                                   settingkeys::SizeVar.name),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(TestFriendQueue)
#include "tst_friendqueue.moc"
