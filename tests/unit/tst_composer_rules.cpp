// The composer's tables and the tag.
#include <QTest>

#include "styling/composer_rules.h"

// Checks the pure lookups and formatting behind the composer, one data table for each function
// under test. Each test slot runs once per row of its _data partner and fetches the columns by
// name, so a column name has to match in both. The tested functions signal refusal with an empty
// optional; the size tests fold that into an empty string or 0, while the colour test has its own
// flag. Rows share no state and can run in any order.
class TestComposerRules : public QObject {
    Q_OBJECT
private slots:
    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Black") << "Black" << true << QColor(0, 0, 0);
        QTest::newRow("Red") << "Red" << true << QColor(255, 0, 0);
        QTest::newRow("Blue is not full blue") << "Blue" << true << QColor(0, 0, 192);
        QTest::newRow("Yellow") << "Yellow" << true << QColor(255, 255, 0);
        QTest::newRow("Green is not full green") << "Green" << true << QColor(0, 192, 0);
        QTest::newRow("Cyan") << "Cyan" << true << QColor(0, 255, 255);
        QTest::newRow("Magenta") << "Magenta" << true << QColor(255, 0, 255);
        // The lookup is exact: a different letter case or a trailing blank counts as unknown, and
        // the text is neither folded nor trimmed first.
        QTest::newRow("lower case") << "red" << false << QColor();
        QTest::newRow("trailing blank") << "Red " << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
        QTest::newRow("html name not in table") << "White" << false << QColor();
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(QColor, colour);
        const std::optional<QColor> c = composer::previewColour(text);
        // Presence is compared before the value, because dereferencing an empty optional is
        // undefined. For unknown names the colour column is therefore ignored.
        QCOMPARE(c.has_value(), known);
        if (known)
            QCOMPARE(*c, colour);
    }

    void sizes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");  // empty: no row
        QTest::newRow("30") << "30"
                            << "7";
        QTest::newRow("24") << "24"
                            << "6";
        QTest::newRow("20") << "20"
                            << "5";
        QTest::newRow("16") << "16"
                            << "4";
        QTest::newRow("14") << "14"
                            << "3";
        QTest::newRow("12") << "12"
                            << "2";
        // Two sizes share the result "2" (10 and 12), so the mapping cannot be turned back into a
        // point size.
        QTest::newRow("10, the list's first entry") << "10"
                                                    << "2";
        QTest::newRow("8, not in the list") << "8"
                                            << "1";
        // Only listed texts have an HTML size; nothing is rounded to a neighbour. The same "18" is
        // a valid preview size in pointSizes.
        QTest::newRow("18 typed") << "18"
                                  << "";
        QTest::newRow("14.0 is not 14") << "14.0"
                                        << "";
        QTest::newRow("blank around") << " 14"
                                      << "";
    }
    void sizes() {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(composer::htmlSize(text).value_or(QString()), html);
    }

    void pointSizes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("points");  // 0: refused
        QTest::newRow("list entry") << "24" << 24.0f;
        QTest::newRow("typed") << "18" << 18.0f;
        QTest::newRow("fraction") << "10.5" << 10.5f;
        // Blanks are tolerated here, unlike in htmlSize, where " 14" has no row.
        QTest::newRow("blanks around") << " 12 " << 12.0f;
        QTest::newRow("letters") << "abc" << 0.0f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("number then letters") << "12pt" << 0.0f;
        QTest::newRow("zero") << "0" << 0.0f;
        QTest::newRow("negative") << "-5" << 0.0f;
        // The largest float is about 3.4e38, so 1e39 has no finite float value and has to be
        // refused instead of becoming infinity.
        QTest::newRow("beyond single precision") << "1e39" << 0.0f;
        QTest::newRow("beyond what the label takes") << "5000" << 0.0f;
    }
    void pointSizes() {
        QFETCH(QString, text);
        QFETCH(float, points);
        QCOMPARE(composer::previewPointSize(text).value_or(0.0f), points);
    }

    void tag_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("tag");
        QTest::newRow("plain") << "Arial"
                               << "3"
                               << "Red"
                               << R"(<font face="Arial" size="3" color="Red">)";
        QTest::newRow("blank in face") << "Courier New"
                                       << "6"
                                       << "Red"
                                       << R"(<font face="Courier New" size="6" color="Red">)";
        // Quotes and angle brackets reach the tag unescaped, and neither face nor colour is
        // checked against a table: the lower-case "red" that previewColour refuses is written out
        // unchanged.
        QTest::newRow("texts go in as typed") << "A\"b<"
                                              << "2"
                                              << "red"
                                              << "<font face=\"A\"b<\" size=\"2\" color=\"red\">";
    }
    void tag() {
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(QString, colour);
        QFETCH(QString, tag);
        QCOMPARE(composer::fontTag(face, size, colour), tag);
    }
};

// No application object is created, so the code tested here must not depend on one.
QTEST_APPLESS_MAIN(TestComposerRules)
#include "tst_composer_rules.moc"
