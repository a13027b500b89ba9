// Status texts that cut to no usable friend ID, in the real window with the
// demo publisher's marker: F1 queues nothing and F2 opens nothing. A good ID
// in the same place is queued and opened, so the rows can't pass by accident.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "demoserver.h"
#include "fakes.h"

class TestUnusableIds : public QObject {
    Q_OBJECT
    DemoServer server;

    // The profile address of the demo network, its marker "friendid=" with offset 8.
    QString profile() const { return server.url(QStringLiteral("/net/profile?friendid=")); }

private slots:
    void initTestCase() { QVERIFY(server.start(120)); }

    void keys_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("usable");

        QTest::newRow("good id") << profile() + "12345" << true;
        QTest::newRow("64 characters") << profile() + QString(64, u'9') << true;
        QTest::newRow("empty") << profile() << false;
        QTest::newRow("65 characters") << profile() + QString(65, u'9') << false;
        QTest::newRow("a megabyte") << profile() + QString(1 << 20, u'9') << false;
        QTest::newRow("space") << profile() + "123 45" << false;
        QTest::newRow("tab") << profile() + "123\t45" << false;
        QTest::newRow("line feed at the end") << profile() + "12345\n" << false;
        QTest::newRow("control character") << profile() +
                                                  "123\x01"
                                                  "45"
                                           << false;
        QTest::newRow("right-to-left override") << profile() + QChar(0x202E) + "54321" << false;
        QTest::newRow("right-to-left mark") << profile() + "12345" + QChar(0x200F) << false;
        QTest::newRow("first strong isolate") << profile() + QChar(0x2068) + "12345" << false;
        QTest::newRow("arabic letter mark") << profile() + "123" + QChar(0x061C) << false;
        QTest::newRow("fragment") << profile() + "12345#top" << false;
    }

    void keys() {
        QFETCH(QString, status);
        QFETCH(bool, usable);

        WindowFixture fx(server.baseUrl());
        VTPro3 *w = fx.make();
        QVERIFY(fx.boxes.shown.isEmpty());  // the publisher's marker arrived
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        auto *list = fx.find<QListWidget>(QStringLiteral("lstOne"));
        auto *count = fx.find<QLabel>(QStringLiteral("lblCount"));
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        auto *statusBox = fx.find<QLineEdit>(QStringLiteral("txtST"));
        const QString id = status.mid(profile().size());

        // The pointer rests on the link: the engine reports its address.
        fx.main()->hover(status);
        QCOMPARE(statusBox->text(), status);

        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(list->count(), usable ? 1 : 0);
        if (usable)
            QCOMPARE(list->item(0)->text(), id);
        QCOMPARE(count->text(), usable ? QStringLiteral("1") : QStringLiteral("0"));

        const QString addressBefore = address->text();
        const QStringList before = fx.main()->navigations();
        QTest::keyClick(w, Qt::Key_F2);
        const QStringList after = fx.main()->navigations();
        if (usable) {
            const QString page = server.url(QStringLiteral("/net/addfriend?friendID=")) + id;
            QCOMPARE(after, before + QStringList{page});
            QCOMPARE(address->text(), page);
        } else {
            QCOMPARE(after, before);
            QCOMPARE(address->text(), addressBefore);
        }
        // F2 leaves the queue alone.
        QCOMPARE(list->count(), usable ? 1 : 0);
    }
};

QTEST_MAIN(TestUnusableIds)
#include "tst_unusable_ids.moc"
