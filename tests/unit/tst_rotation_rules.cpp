// The movie rotation's numbers and addresses.
#include <QTest>

#include "movies/rotation_rules.h"

// Checks the rule that picks the number after the current movie and the rule that turns a number
// into a file address under a given base.
class TestRotationRules : public QObject {
    Q_OBJECT
private slots:
    void rotationNumbers_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::newRow("startup stopped early") << 0 << 1;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("11") << 11 << 12;
        QTest::newRow("12 wraps") << 12 << 1;
    }
    void rotationNumbers() {
        QFETCH(int, current);
        QFETCH(int, next);
        QCOMPARE(int(rotation::nextMovieNumber(qint16(current))), next);
    }

    // Thirteen steps from 1 run through 2 to 12, then 1 and 2, so the wrap is seen to lead into a
    // second round.
    void rotationCycle() {
        qint16 n = 1;
        QList<int> seen;
        for (int i = 0; i < 13; ++i)
            seen << (n = rotation::nextMovieNumber(n));
        QCOMPARE(seen, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
        // 9 and 10 show that the number goes in without padding.
        QCOMPARE(rotation::movieAddress(QStringLiteral("http://p"), 9),
                 QStringLiteral("http://p/flashmovs/mspace9.swf"));
        QCOMPARE(rotation::movieAddress(QStringLiteral("http://p"), 10),
                 QStringLiteral("http://p/flashmovs/mspace10.swf"));
    }
};

QTEST_APPLESS_MAIN(TestRotationRules)
#include "tst_rotation_rules.moc"
