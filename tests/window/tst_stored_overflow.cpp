// A stored number too large for any number ("1e400") reads as 0 like any other
// text that gives no usable number, and startup goes on to fetch the remote
// settings without a message.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "demoserver.h"
#include "fakes.h"

class TestStoredOverflow : public QObject {
    Q_OBJECT
    DemoServer server;

private slots:
    void initTestCase() { QVERIFY(server.start(120)); }

    void overflowingNumber_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("-1e400") << "-1e400";
        QTest::newRow("exponent D") << "1D999";
        QTest::newRow("with blanks") << " 1 e 400 ";
    }
    void overflowingNumber() {
        QFETCH(QString, stored);
        WindowFixture fx(server.baseUrl());
        fx.setStored(QStringLiteral("nbrVar"), stored);
        fx.make();

        QCOMPARE(fx.find<QLineEdit>(QStringLiteral("txtNmbr"))->text(), QStringLiteral("0"));
        // Every later step ran: no message, the lists selected, the texts fetched.
        QVERIFY(fx.boxes.shown.isEmpty());
        QCOMPARE(fx.find<QComboBox>(QStringLiteral("cboSize"))->currentIndex(), 0);
        QCOMPARE(fx.find<QComboBox>(QStringLiteral("cboColor"))->currentIndex(), 0);
        QCOMPARE(fx.find<QLineEdit>(QStringLiteral("txt1st"))->text(),
                 server.url(QStringLiteral("/net/addfriend?friendID=")));
        QCOMPARE(fx.find<QLineEdit>(QStringLiteral("txt3rd"))->text(),
                 server.url(QStringLiteral("/net/message?friendID=")));

        // Saved back at close as the box shows it.
        fx.window->close();
        QCOMPARE(fx.storedValue(QStringLiteral("nbrVar")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestStoredOverflow)
#include "tst_stored_overflow.moc"
