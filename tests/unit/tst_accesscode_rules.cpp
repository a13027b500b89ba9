// Which texts read as the access code: the code once blanks at its ends are
// trimmed and its letter case folded.
#include <QTest>

#include "queue/accesscode_rules.h"

class TestAccessCodeRules : public QObject {
    Q_OBJECT
private slots:
    void readsAsCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        const QString code = QStringLiteral("806.qkz");
        QTest::newRow("exact") << code << "806.qkz" << true;
        QTest::newRow("upper case") << code << "806.QKZ" << true;
        QTest::newRow("mixed case") << code << "806.qKz" << true;
        QTest::newRow("blanks around") << code << " \t806.qkz \n" << true;
        QTest::newRow("no-break and ideographic space")
            << code << QString::fromUtf8("\u00a0806.qkz\u3000") << true;
        QTest::newRow("code with capitals, typed lower") << "Ab.Cd"
                                                         << "ab.cd" << true;
        QTest::newRow("blank inside") << code << "806 .qkz" << false;
        QTest::newRow("one more character") << code << "806.qkz." << false;
        QTest::newRow("one less") << code << "806.qk" << false;
        QTest::newRow("only blanks") << code << "   " << false;
        QTest::newRow("empty") << code << "" << false;
        // Beyond the letters that are tried every way: as typed, all lower, all upper.
        QTest::newRow("long code, upper") << "abcdefghijklmnop.q"
                                          << "ABCDEFGHIJKLMNOP.Q" << true;
        QTest::newRow("long code, typed lower") << "ABCDEFGHIJKLMNOP.Q"
                                                << " abcdefghijklmnop.q" << true;
        QTest::newRow("long code, other text") << "abcdefghijklmnop.q"
                                               << "abcdefghijklmnop.r" << false;
    }
    void readsAsCode() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, reads);
        int checks = 0;
        const bool got = readsAsAccessCode(text, [&](const QString &candidate) {
            ++checks;
            return candidate == code;
        });
        QCOMPARE(got, reads);
        // A text is never checked more than every writing of its letters allows.
        QVERIFY(checks <= (1 << kMaxFoldedLetters));
    }
};

QTEST_GUILESS_MAIN(TestAccessCodeRules)
#include "tst_accesscode_rules.moc"
