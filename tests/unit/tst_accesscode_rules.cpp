// Which texts read as the access code: the code once blanks at its ends are
// trimmed and its letter case folded.
#include <QTest>

#include "core/accesscode.h"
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
        // The stored salted hash answers the same with one derivation of its
        // folded form, however many letters the text has.
        QCOMPARE(accesscode::readsAs(accesscode::hashFor(code), text), reads);
    }

    // A hash stored before the folded form was kept still knows the code as
    // typed, trimmed, and in lower or upper case.
    void olderHashWithoutFoldedForm() {
        const QString full = accesscode::hashFor(QStringLiteral("806.qkz"));
        const QString older = full.left(full.lastIndexOf(u'$'));
        QVERIFY(accesscode::isHash(older));
        QVERIFY(accesscode::matches(older, QStringLiteral("806.qkz")));
        QVERIFY(accesscode::readsAs(older, QStringLiteral(" 806.QKZ ")));
        QVERIFY(!accesscode::readsAs(older, QStringLiteral("806.qkz.x")));
    }

    // With a bound on the letters, only a few ways of writing them are tried.
    void fewChecksWhenBounded() {
        constexpr int kMaxFoldedLettersSlow = 3;
        const QString code = QStringLiteral("806.qkz");
        int checks = 0;
        auto isCode = [&](const QString &candidate) {
            ++checks;
            return candidate == code;
        };
        QVERIFY(readsAsAccessCode(QStringLiteral(" 806.QkZ "), isCode, kMaxFoldedLettersSlow));
        checks = 0;
        QVERIFY(!readsAsAccessCode(QStringLiteral("facebook.example.org"), isCode, kMaxFoldedLettersSlow));
        QCOMPARE(checks, 3);
        checks = 0;
        QVERIFY(!readsAsAccessCode(QStringLiteral("a.de"), isCode, kMaxFoldedLettersSlow));
        QVERIFY(checks <= (1 << kMaxFoldedLettersSlow));
    }
};

QTEST_GUILESS_MAIN(TestAccessCodeRules)
#include "tst_accesscode_rules.moc"
