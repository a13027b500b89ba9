// The startup splash as startup drives it: it counts the settings as each is
// taken, in the order of the list, naming the publisher's host; when a fetch
// fails it is gone before the failure box shows.
#include <QSignalSpy>
#include <QTest>

#include "app/splash.h"
#include "fakes.h"
#include "nodepublisher.h"

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void countsThenGivesWayToTheBox_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("taken");  // settings taken before the failure; 7: none failed
        // Later texts answer sooner, so the count follows the list, not the arrival.
        QStringList reversed;
        const char *paths[] = {"vttxtadd", "vttxtcmt", "vttxtmsg",   "vttxthom",
                               "frid",     "nmbro2",   "VTTXTgoogle"};
        for (int n = 0; n < 7; ++n)
            reversed << "--fault" << QStringLiteral("/texts/%1.txt=delay:%2").arg(paths[n]).arg((6 - n) * 40);
        QTest::newRow("all seven") << reversed << 7;
        QTest::newRow("404 at the fourth")
            << (reversed + QStringList{"--fault", "/texts/vttxthom.txt=status404"}) << 3;
    }
    void countsThenGivesWayToTheBox() {
        QFETCH(QStringList, args);
        QFETCH(int, taken);
        NodePublisher publisher(NodePublisher::Protocol::Http1, args);
        QVERIFY(publisher.start());
        WindowFixture fx(publisher.baseUrl());
        StartupSplash splash(publisher.baseUrl());
        splash.showNow();
        QVERIFY(splash.isVisible());
        fx.progress = &splash;
        QSignalSpy messages(&splash, &QSplashScreen::messageChanged);
        bool splashAtBox = true;
        fx.boxes.onShow = [&] { splashAtBox = splash.isVisible(); };

        fx.make();

        QStringList expected;
        for (int n = 0; n <= taken; ++n)
            expected << QStringLiteral("Fetching settings from 127.0.0.1\u2026 %1 of 7").arg(n);
        QStringList got;
        for (const QList<QVariant> &m : messages)
            got << m.value(0).toString();
        QCOMPARE(got, expected);
        QCOMPARE(splash.accessibleDescription(), expected.last());
        QCOMPARE(fx.boxes.shown.size(), taken == 7 ? 0 : 1);
        if (taken < 7) {
            QVERIFY(!splashAtBox);
            QVERIFY(!splash.isVisible());
        }
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
