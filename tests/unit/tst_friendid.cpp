// The friend ID extraction as a table: marker position plus offset, the text
// after the ID kept, no ID where the marker is missing, and no ID where the cut
// is not one visible token.
#include <QTest>

#include "queue/friendid.h"

// Tests cutting a friend ID out of a status text, with one table feeding a single check. The cut
// begins at the marker's position plus the offset plus one, counted from 0, and runs to the end of
// the text. What was cut is then accepted or refused as a whole: it must be 1 to 64 characters
// long, with no blanks, control or invisible characters and no "#". Rows therefore cover both
// where the cut falls and what it may contain.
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
    // The marker is at position 2, so the cut starts at 2 + 9 + 1 = 12, one character into the ID.
    QTest::newRow("one more offset") << "x?friendid=12345" << m << 9 << true << "2345";
    QTest::newRow("text after the id kept") << "x?friendid=12345&a=b" << m << 8 << true << "12345&a=b";
    // The search stops at the first marker, and the second one simply remains part of the ID.
    QTest::newRow("first occurrence") << "a?friendid=1&b=friendid=2" << m << 8 << true << "1&b=friendid=2";
    QTest::newRow("real profile link")
        << "http://127.0.0.1:8080/net/profile?friendid=111" << m << 8 << true << "111";
    QTest::newRow("offset beyond the text") << "x?friendid=1" << m << 20 << false << "";
    // This is the top of the 16-bit range. Adding the marker position must be done in a wider
    // type, or the sum would wrap to a negative number.
    QTest::newRow("largest offset") << "x?friendid=1" << m << 32767 << false << "";
    // 2 - 2 + 1 = 1, so the cut begins at the "?" before the marker.
    QTest::newRow("negative offset reaches back")
        << "x?friendid=12345" << m << -2 << true << "?friendid=12345";
    // 2 - 100 + 1 is negative, and the start is then held at the beginning of the text.
    QTest::newRow("negative offset past the start: whole text")
        << "x?friendid=7" << m << -100 << true << "x?friendid=7";

    // No marker in the text: no ID, however long the text is.
    QTest::newRow("marker absent") << "x?user=12345" << m << 8 << false << "";
    // A search without a hit gives -1, and -1 + 0 + 1 = 0 would return the whole text as the ID.
    // The missing marker must therefore be handled before any arithmetic.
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
    // An empty marker would be found at position 0 of any text, so it needs a refusal of its own.
    QTest::newRow("empty marker, empty text") << ""
                                              << "" << 0 << false << "";

    const QString big(1 << 20, u'a');
    QTest::newRow("1 MB text, marker at the end") << big + "friendid=42" << m << 8 << true << "42";
    // The marker is found here, but the million characters after it are far over the limit of 64.
    QTest::newRow("1 MB text, marker at the start") << "friendid=" + big << m << 8 << false << "";
    QTest::newRow("1 MB text without marker") << big << m << 8 << false << "";

    // What is cut must be one visible token to be an ID.
    const QString p = QStringLiteral("x?friendid=");
    const QString id64(64, u'7');
    QTest::newRow("marker at the end: empty") << p << m << 8 << false << "";
    QTest::newRow("64 characters") << p + id64 << m << 8 << true << id64;
    QTest::newRow("65 characters") << p + id64 + "7" << m << 8 << false << "";
    // Characters beyond the 16-bit range count once.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // 64 emoji are 128 UTF-16 units, so the limit has to count code points and not QString's size.
    QTest::newRow("64 characters, two UTF-16 units each")
        << p + emoji.repeated(64) << m << 8 << true << emoji.repeated(64);
    QTest::newRow("65 characters, two UTF-16 units each") << p + emoji.repeated(65) << m << 8 << false << "";
    QTest::newRow("non-ASCII letters") << p + "Zoë_東京" << m << 8 << true << "Zoë_東京";
    // A "#" refuses the whole cut; the ID is not shortened to "123".
    QTest::newRow("fragment") << p + "123#top" << m << 8 << false << "";
    QTest::newRow("only a fragment mark") << p + "#" << m << 8 << false << "";
    // The code is 32 bits wide because some entries, such as U+E0100, do not fit into a single
    // UTF-16 unit.
    struct Bad {
        const char *name;
        char32_t code;
    };
    for (const Bad &bad :
         {Bad{"space", u' '}, Bad{"tab", u'\t'}, Bad{"line feed", u'\n'}, Bad{"carriage return", u'\r'},
          Bad{"no-break space", u'\u00A0'}, Bad{"ideographic space", u'\u3000'},
          Bad{"line separator", u'\u2028'}, Bad{"NUL", u'\0'}, Bad{"escape", u'\x1B'}, Bad{"delete", u'\x7F'},
          Bad{"C1 control", u'\u0085'}, Bad{"left-to-right mark", u'\u200E'},
          Bad{"right-to-left mark", u'\u200F'}, Bad{"left-to-right embedding", u'\u202A'},
          Bad{"right-to-left override", u'\u202E'}, Bad{"left-to-right isolate", u'\u2066'},
          Bad{"pop directional isolate", u'\u2069'}, Bad{"arabic letter mark", u'\u061C'},
          // Invisible: every format character, the variation selectors, the separators.
          Bad{"zero-width space", U'\u200B'}, Bad{"zero-width non-joiner", U'\u200C'},
          Bad{"zero-width joiner", U'\u200D'}, Bad{"word joiner", U'\u2060'},
          Bad{"invisible times", U'\u2062'}, Bad{"byte order mark", U'\uFEFF'}, Bad{"soft hyphen", U'\u00AD'},
          Bad{"mongolian vowel separator", U'\u180E'}, Bad{"mongolian variation selector", U'\u180B'},
          Bad{"arabic number sign", U'\u0600'}, Bad{"interlinear annotation", U'\uFFF9'},
          Bad{"variation selector 1", U'\uFE00'}, Bad{"variation selector 16", U'\uFE0F'},
          Bad{"variation selector 17", U'\U000E0100'}, Bad{"variation selector 256", U'\U000E01EF'},
          Bad{"tag begin", U'\U000E0001'}, Bad{"tag latin A", U'\U000E0041'},
          Bad{"cancel tag", U'\U000E007F'}, Bad{"shorthand format control", U'\U0001BCA0'},
          Bad{"paragraph separator", U'\u2029'}, Bad{"lone high surrogate", U'\xD83D'},
          Bad{"lone low surrogate", U'\xDE00'}}) {
        // Codes above 0xFFFF become a surrogate pair. Smaller ones are stored directly as one
        // unit, which lets the lone surrogates into the text unchanged.
        const QString c =
            bad.code > 0xFFFF ? QString::fromUcs4(&bad.code, 1) : QString(QChar(char16_t(bad.code)));
        // Each character is tried in three places, because trimming the ends, for example, would
        // hide it at the end or alone but not in the middle.
        QTest::addRow("%s inside", bad.name) << p + "12" + c + "34" << m << 8 << false << "";
        QTest::addRow("%s at the end", bad.name) << p + "1234" + c << m << 8 << false << "";
        QTest::addRow("%s alone", bad.name) << p + c << m << 8 << false << "";
    }
    // Visible neighbours of the refused ones stay usable.
    QTest::newRow("hyphen") << p + "12\u201034" << m << 8 << true << "12\u201034";
    QTest::newRow("combining accent") << p + "Zoe\u0301" << m << 8 << true << "Zoe\u0301";
    QTest::newRow("presentation form comma") << p + "1\uFE102" << m << 8 << true << "1\uFE102";
    QTest::newRow("supplementary letter")
        << p + QString::fromUcs4(U"\U00010400") << m << 8 << true << QString::fromUcs4(U"\U00010400");
}

void TestFriendId::extract() {
    QFETCH(QString, status);
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(bool, found);
    QFETCH(QString, id);

    // The function takes a 16-bit offset while the column is an int, so offsets in the table must
    // stay within -32768 to 32767 to arrive unchanged.
    const std::optional<QString> got = extractFriendId(status, marker, static_cast<qint16>(offset));
    QCOMPARE(got.has_value(), found);
    if (found)
        QCOMPARE(*got, id);
}

QTEST_APPLESS_MAIN(TestFriendId)
#include "tst_friendid.moc"
