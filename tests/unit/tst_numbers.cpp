// Reading text as numbers and writing numbers as text.
#include <QTest>

#include "core/numbers.h"

// Covers both directions between text and numbers. lenientNumber takes what it can from the start
// of a text and gives 0 when there is nothing, while strictNumber refuses a text that isn't a
// number as a whole. toInt16 rounds and can refuse too, and numberText writes a double back as
// text. The two that can refuse return a result that must be tested before it is read.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void lenient_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        // Blanks between digits are skipped, not taken as the end: 1, 2 and 3 join to 123.
        QTest::newRow("blanks anywhere") << " 1 2\t3\n" << 123.0;
        QTest::newRow("trailing text") << " 12ab" << 12.0;
        QTest::newRow("no number") << "ab12" << 0.0;
        QTest::newRow("sign and decimals") << "-3.25x" << -3.25;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("exponent E") << "1.5E1" << 15.0;
        // D marks an exponent just as E does: 2 times 10 to the power -1.
        QTest::newRow("exponent D") << "2D-1" << 0.2;
        // An E with no digits after it is left out of the number, so 3 remains.
        QTest::newRow("exponent without digits") << "3E" << 3.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("hex lower case") << "&hff" << 255.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // G is no hex digit, so reading ends after the 1.
        QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("point first") << ".5" << 0.5;
    }
    void lenient() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(lenientNumber(text), value);
    }

    void int16_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("result");  // 99999 = out of range
        // A half goes to the even neighbour: 8.5 to 8, but 9.5 to 10.
        QTest::newRow("half to even down") << 8.5 << 8;
        QTest::newRow("half to even up") << 9.5 << 10;
        QTest::newRow("negative half") << -2.5 << -2;
        QTest::newRow("below half") << 3.49 << 3;
        QTest::newRow("top") << 32767.0 << 32767;
        // The even neighbour is 32768, one more than 16 bits can hold.
        QTest::newRow("rounds past top") << 32767.5 << 99999;
        QTest::newRow("bottom") << -32768.0 << -32768;
        QTest::newRow("below bottom") << -32769.0 << 99999;
        QTest::newRow("infinite") << qInf() << 99999;
    }
    void int16() {
        QFETCH(double, value);
        QFETCH(int, result);
        const auto r = toInt16(value);
        // 99999 can't be a real result, as it doesn't fit in 16 bits itself.
        if (result == 99999)
            QVERIFY(!r);
        else
            QCOMPARE(int(*r), result);
    }

    void text_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        // The sign of a negative zero must not reach the text.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -12.0 << "-12";
        // QString::number with its default six digits would give 1.23457e+14 here.
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("fraction") << 1.5 << "1.5";
    }
    void text() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberText(value), text);
    }

    void strict_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "8" << true << 8.0;
        QTest::newRow("decimal") << "8.5" << true << 8.5;
        QTest::newRow("surrounding blanks and line end") << " 9.5\r\n" << true << 9.5;
        QTest::newRow("hex") << "&H10" << true << 16.0;
        // 300 hex digits are 1200 bits, beyond the largest double (just under 2 to the 1024th):
        // refused, not turned into infinity.
        QTest::newRow("hex beyond a double") << "&H" + QString(300, u'F') << false << 0.0;
        QTest::newRow("infinity by name") << "inf" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // The same text gives 12 with lenientNumber.
        QTest::newRow("trailing text") << "12ab" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void strict() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto r = strictNumber(text);
        // A mismatch leaves the slot here, so *r below is only read when there is a value. Refused
        // rows don't compare their 0.0.
        QCOMPARE(bool(r), ok);
        if (ok)
            QCOMPARE(*r, value);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
