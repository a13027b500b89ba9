// The settings file's text: the same values as QSettings reads and writes, and
// tolerant reading of damaged text, line by line.
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/inifile.h"

using Values = ini::Values;

namespace {

// Slashes inside the program's name are already written as %2F, so the whole name is one key
// level. A plain '/' would split it into several.
const QString kApp = QStringLiteral("%2Ftmp%2Fvantrel%2Fprogram%5CRegistrySettings");
const QString kNbr = kApp + QStringLiteral("/Startup/nbrVar");
const QString kUrl = kApp + QStringLiteral("/Config/PublisherUrl");

// The file as QSettings writes it, with the program's two sections.
QByteArray goodFile() {
    // The section name is escaped once more in the file: the '%' of "%2F" becomes "%25", giving
    // "%252F". Below the section, the '/' between key levels is written as '\'.
    return "[%252Ftmp%252Fvantrel%252Fprogram%255CRegistrySettings]\n"
           "Config\\PublisherUrl=http://127.0.0.1:8080\n"
           "Startup\\nbrVar=42\n";
}
const Values kGood{{kUrl, QStringLiteral("http://127.0.0.1:8080")}, {kNbr, QStringLiteral("42")}};

// The seed fixes the bytes, so a failing row fails the same way on the next run. The array starts
// uninitialised because the loop sets each byte.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out)
        c = char(random.bounded(256));
    return out;
}

}  // namespace

// Compares ini::parse and ini::write with QSettings first, then feeds the parser damaged text,
// text in pieces and unusual keys and characters. A result has two parts, both checked: the values
// that could be read, and a clean flag that is false once something had to be skipped or repaired,
// even when the values are all there.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void sameAsQSettings_data();
    void sameAsQSettings();
    void damaged_data();
    void damaged();
    void readInPieces();
    void keyLevelsAndSections();
    void charactersWithoutPlainForm();
};

void TestIniFile::sameAsQSettings_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("digits") << QStringLiteral("42");
    // A null QString goes in and may come back as an empty one: QString's comparison treats the
    // two as equal.
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks around") << QStringLiteral("  12ab ");
    QTest::newRow("line breaks") << QStringLiteral("1\n2\r\n3\r");
    QTest::newRow("equals") << QStringLiteral("a=b=c");
    QTest::newRow("brackets") << QStringLiteral("[Startup]");
    // Unquoted, the semicolon would start a comment and cut the value to "x".
    QTest::newRow("semicolon") << QStringLiteral("x ; y");
    // Unquoted, QSettings would read a list of three strings, and toString() of that list is
    // empty.
    QTest::newRow("comma") << QStringLiteral("1,2, 3");
    QTest::newRow("hash") << QStringLiteral("# not a comment");
    QTest::newRow("quotes") << QStringLiteral("say \"hi\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\dir\\ \\x41");
    // Hex digits right after a control character are the trap: an escape \x1 followed by a plain f
    // would be read back as the single character U+001F.
    QTest::newRow("controls and hex digit after") << QStringLiteral("a\tb") + QChar(1) + QStringLiteral("f") +
                                                         QChar(0) + QStringLiteral("7") + QChar(0x7f);
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße 東京 €");
    QTest::newRow("outside the BMP") << QStringLiteral("🙂 x");
    QTest::newRow("byte-order mark inside") << QStringLiteral("a\uFEFFb");
    // Looks like the mark QSettings puts before a byte array, but must come back as the same text.
    QTest::newRow("at sign") << QStringLiteral("@ByteArray(x)");
    QTest::newRow("percent") << QStringLiteral("%25 %U0041");
}

// Each way: what QSettings writes is read the same, and what is written here
// QSettings reads the same.
void TestIniFile::sameAsQSettings() {
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    // "root" has no section of its own, so the value is also tested among the top-level keys.
    const Values values{{kNbr, value}, {kUrl, QStringLiteral("http://h")}, {QStringLiteral("root"), value}};
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed, so
        // the file is complete before it is opened below.
        QSettings q(path, QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            q.setValue(it.key(), it.value());
    }
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const ini::Contents read = ini::parse(written.readAll());
    QCOMPARE(read.values, values);
    QVERIFY(read.clean);

    const QString mine = dir.filePath(QStringLiteral("mine.ini"));
    QFile out(mine);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ini::write(values));
    // Closing flushes the buffered bytes; QSettings opens the file by its path and would otherwise
    // find it short.
    out.close();
    QSettings q(mine, QSettings::IniFormat);
    QCOMPARE(q.status(), QSettings::NoError);
    // The loop below only looks up expected keys, so the count is what catches an extra one.
    QCOMPARE(q.allKeys().size(), values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        QCOMPARE(q.value(it.key()).toString(), it.value());
}

void TestIniFile::damaged_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<bool>("clean");
    const QByteArray good = goodFile();
    // The first line with its line end, so that rows can put damaged lines between the header and
    // the keys.
    const QByteArray header = good.left(good.indexOf('\n') + 1);
    const QByteArray nbr = "Startup\\nbrVar=42\n";
    const QByteArray url = "Config\\PublisherUrl=http://127.0.0.1:8080\n";

    QTest::newRow("clean") << good << kGood << true;
    QTest::newRow("CRLF line ends") << QByteArray(good).replace("\n", "\r\n") << kGood << true;
    QTest::newRow("blank lines and blanks around")
        << "\n  \n" + header + "  " + url + "\t\n" + nbr << kGood << true;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + good << kGood << false;
    QTest::newRow("comment lines") << "# made by hand\n" + header + "; the address\n" + url + nbr << kGood
                                   << false;
    QTest::newRow("comment after a value") << header + url + "Startup\\nbrVar=42 ; the number\n"
                                           << kGood << false;
    QTest::newRow("comment after a header")
        << "[%252Ftmp%252Fvantrel%252Fprogram%255CRegistrySettings] ; me\n" + url + nbr << kGood << false;
    // QSettings reads the lines after these as part of them.
    QTest::newRow("unclosed quote") << header + "junk \"here\nx=\"abc\n" + url + nbr << kGood << false;
    // The damaged line is lost, but the address on the next line must still be read as a line of
    // its own.
    QTest::newRow("trailing backslash") << header + "Startup\\SizeVar=3\\\n" + url + nbr << kGood << false;
    QTest::newRow("line without a key") << header + "garbage\n=5\n" + url + nbr << kGood << false;
    // The NUL is added as a single char, since a string literal converted to QByteArray would end
    // at it.
    QTest::newRow("NUL and control bytes")
        << header + QByteArray("Startup\\SizeVar=3") + '\0' + "x\n" + url + "Startup\\FontVar=\x01\n" + nbr
        << kGood << false;
    QTest::newRow("key that isn't printable ASCII")
        << header + "Start\xc3\xbc=1\n" + url + nbr << kGood << false;
    // Keys under an unreadable header have no known section: skipped.
    QTest::newRow("unreadable section header")
        << header + url + "[%252Fother\nStartup\\nbrVar=7\n" + header + nbr << kGood << false;
    // The byte E9 alone is not valid UTF-8. The value is kept with U+FFFD in its place instead of
    // being dropped.
    QTest::newRow("text that isn't UTF-8")
        << header + url + "Startup\\nbrVar=caf\xe9\n"
        << Values{{kUrl, QStringLiteral("http://127.0.0.1:8080")}, {kNbr, QStringLiteral("caf\uFFFD")}}
        << false;
    // The later line wins: 42 replaces 1, and the text counts as not clean.
    QTest::newRow("key given twice") << header + "Startup\\nbrVar=1\n" + url + nbr << kGood << false;
    // A typed value that isn't text is left out, so SizeVar is missing from the expected values.
    QTest::newRow("value of another kind")
        << header + url + "Startup\\SizeVar=@Variant(\\0\\0\\0\\x7f)\n" + nbr << kGood << false;
    // The @String mark is taken off and 42 remains. An unknown mark, as in the next row, stays
    // part of the text; both are clean.
    QTest::newRow("text marked as text") << header + url + "Startup\\nbrVar=@String(42)\n" << kGood << true;
    QTest::newRow("text that only looks typed")
        << header + url + "Startup\\nbrVar=@foo(1)\n"
        << Values{{kUrl, QStringLiteral("http://127.0.0.1:8080")}, {kNbr, QStringLiteral("@foo(1)")}} << true;
    // The value alone fills the limit, so with its key the line is over it. Only this line is
    // dropped: nbrVar after it is still read.
    QTest::newRow("overlong line") << header + url +
                                          "Startup\\SizeVar=" + QByteArray(ini::kMaxLineBytes, '7') + "\n" +
                                          nbr
                                   << kGood << false;
    // The header is repeated because the random bytes may hold a '[' line, which would leave
    // nbrVar without its section.
    QTest::newRow("random bytes between lines")
        << header + url + randomBytes(4096, 1) + "\n" + header + nbr << kGood << false;
    QTest::newRow("random bytes only") << randomBytes(4096, 2) << Values{} << false;
    // The text ends inside the quotes, with no line end either: the half value is dropped, not
    // kept as 3.
    QTest::newRow("cut in a quoted value") << header + url + nbr + "Startup\\SizeVar=\"3" << kGood << false;
    QTest::newRow("cut in a key") << header + url + nbr + "Startup\\Si" << kGood << false;
    // The same key name in a section of its own is a different key, so 99 doesn't replace 42.
    QTest::newRow("another section") << good + "[Startup]\nnbrVar=99\n"
                                     << Values{{kUrl, QStringLiteral("http://127.0.0.1:8080")},
                                               {kNbr, QStringLiteral("42")},
                                               {QStringLiteral("Startup/nbrVar"), QStringLiteral("99")}}
                                     << true;
}

// The second pass shows that damage isn't carried along: a U+FFFD put in by the first reading is
// an ordinary character in the second, so that text is clean.
void TestIniFile::damaged() {
    QFETCH(QByteArray, text);
    QFETCH(Values, expected);
    QFETCH(bool, clean);
    const ini::Contents read = ini::parse(text);
    QCOMPARE(read.values, expected);
    QCOMPARE(read.clean, clean);
    // What is written from it reads back the same, and clean.
    const ini::Contents again = ini::parse(ini::write(read.values));
    QCOMPARE(again.values, read.values);
    QVERIFY(again.clean);
}

// The result must not depend on where the input is cut. Pieces of one or two bytes split the
// three-byte mark at the start; single bytes also part '\r' from '\n'. The four values are the two
// of goodFile, SizeVar with its quoted semicolon, and x/y.
void TestIniFile::readInPieces() {
    const QByteArray text = "\xef\xbb\xbf" + goodFile() + "; note\r\nStartup\\SizeVar=\"a;b\"\r\n[x]\ny=1";
    const ini::Contents whole = ini::parse(text);
    QCOMPARE(whole.values.size(), 4);
    for (int piece : {1, 2, 3, 5, 17}) {
        ini::Reader reader;
        // The last piece may be shorter, hence the qMin. The final line "y=1" has no line end, so
        // finish() has to complete it after the last feed.
        for (qsizetype at = 0; at < text.size(); at += piece)
            reader.feed(QByteArrayView(text).sliced(at, qMin<qsizetype>(piece, text.size() - at)));
        const ini::Contents read = reader.finish();
        QCOMPARE(read.values, whole.values);
        QCOMPARE(read.clean, whole.clean);
    }
}

void TestIniFile::keyLevelsAndSections() {
    // Levels become '\' in keys; the section named like the root's gets a '%'.
    const Values values{{QStringLiteral("top"), QStringLiteral("1")},
                        {QStringLiteral("general/k"), QStringLiteral("2")},
                        {QStringLiteral("a b/c/d/e"), QStringLiteral("3")},
                        {QStringLiteral("Grüße/ключ"), QStringLiteral("4")}};
    const QByteArray text = ini::write(values);
    // The whole written text is the failure message, so a mismatch shows what was written instead.
    QVERIFY2(text.contains("[General]\ntop=1\n"), text.constData());
    QVERIFY2(text.contains("[%general]\nk=2\n"), text.constData());
    QVERIFY2(text.contains("[a%20b]\nc\\d\\e=3\n"), text.constData());
    const ini::Contents read = ini::parse(text);
    QCOMPARE(read.values, values);
    QVERIFY(read.clean);
    // Empty levels are no levels, as QSettings read them.
    QCOMPARE(
        ini::parse("[]\nx=1\n[a]\n\\b\\\\c\\=2\n").values,
        (Values{{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("a/b/c"), QStringLiteral("2")}}));
}

// The 1 after the high surrogate can't complete the pair, so the half stays alone.
void TestIniFile::charactersWithoutPlainForm() {
    // Half of a UTF-16 pair has no UTF-8 form, and QSettings drops a value's
    // leading byte-order mark: both are escaped, not replaced or lost.
    const Values values{{kNbr, QString(QChar(0xd83d)) + QStringLiteral("1")},
                        {kUrl, QStringLiteral("\uFEFF\uFEFFx")}};
    QCOMPARE(ini::parse(ini::write(values)).values, values);
}

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
