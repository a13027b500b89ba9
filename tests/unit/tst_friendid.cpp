// The friend ID extraction as a table: marker position plus offset, the text
// after the ID kept, and no ID where the marker is missing.
#include <QTest>

#include "queue/friendid.h"

class TestFriendId : public QObject {
    Q_OBJECT
private slots:
    void extract_data();
    void extract();
};

void TestFriendId::extract_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("id");

    const QString m = QStringLiteral("friendid=");
    // The ID starts right after the marker when the offset is its length minus one.
    QTest::newRow("after marker") << "x?friendid=12345" << m << 8 << true << "12345";
    QTest::newRow("one more offset") << "x?friendid=12345" << m << 9 << true << "2345";
    QTest::newRow("text after the id kept") << "x?friendid=12345&a=b" << m << 8 << true << "12345&a=b";
    QTest::newRow("first occurrence") << "a?friendid=1&b=friendid=2" << m << 8 << true << "1&b=friendid=2";
    QTest::newRow("real profile link")
        << "http://127.0.0.1:8080/net/profile?friendid=111" << m << 8 << true << "111";
    QTest::newRow("marker at the end: empty id") << "x?friendid=" << m << 8 << true << "";
    QTest::newRow("offset beyond the text") << "x?friendid=1" << m << 20 << false << "";
    QTest::newRow("largest offset") << "x?friendid=1" << m << 32767 << false << "";
    QTest::newRow("negative offset reaches back")
        << "x?friendid=12345" << m << -2 << true << "?friendid=12345";
    QTest::newRow("negative offset past the start: whole text")
        << "x?friendid=7" << m << -100 << true << "x?friendid=7";

    // No marker in the text: no ID, however long the text is.
    QTest::newRow("marker absent") << "x?user=12345" << m << 8 << false << "";
    QTest::newRow("marker absent, offset 0") << "http://127.0.0.1/net/help" << m << 0 << false << "";
    QTest::newRow("progress message") << "Done" << m << 8 << false << "";
    QTest::newRow("empty text") << "" << m << 8 << false << "";
    QTest::newRow("empty text, offset 0") << "" << m << 0 << false << "";
    QTest::newRow("different letter case") << "x?FriendID=12345" << m << 8 << false << "";
    QTest::newRow("marker case differs") << "x?friendid=12345"
                                         << "FRIENDID=" << 8 << false << "";
    // An empty marker means the remote settings never arrived.
    QTest::newRow("empty marker") << "x?friendid=12345"
                                  << "" << 0 << false << "";
    QTest::newRow("empty marker, empty text") << ""
                                              << "" << 0 << false << "";

    const QString big(1 << 20, u'a');
    QTest::newRow("1 MB text, marker at the end") << big + "friendid=42" << m << 8 << true << "42";
    QTest::newRow("1 MB text, marker at the start") << "friendid=" + big << m << 8 << true << big;
    QTest::newRow("1 MB text without marker") << big << m << 8 << false << "";
}

void TestFriendId::extract() {
    QFETCH(QString, status);
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(bool, found);
    QFETCH(QString, id);

    const std::optional<QString> got = extractFriendId(status, marker, static_cast<qint16>(offset));
    QCOMPARE(got.has_value(), found);
    if (found)
        QCOMPARE(*got, id);
}

QTEST_APPLESS_MAIN(TestFriendId)
#include "tst_friendid.moc"
