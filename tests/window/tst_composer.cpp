// The styling composer in the real window: picks and typed texts in the three
// combo boxes, the preview, the tag and the Copy button.
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

#include "windowtest.h"

class TestComposer : public WindowTest {
    Q_OBJECT

    // The window after startup with the tool view on, so the composer shows.
    void startComposer() {
        start();
        trigger(QStringLiteral("mnuVTTool"));
    }
    QLabel *preview() const { return find<QLabel>(QStringLiteral("lblText")); }
    QColor previewColour() const { return preview()->palette().color(QPalette::WindowText); }
    QString tag() const { return text(QStringLiteral("txtH")); }
    // The window's own face, which the preview shows for a family the
    // machine lacks (none of Arial, Courier New, Impact is installed here).
    QString windowFamily() const { return fx->window->font().family(); }

private slots:
    void firstRunTag() {
        // Nothing stored: startup selects the first entries, size 10 first.
        startComposer();
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Arial" size="2" color="Black">)"));
        QCOMPARE(preview()->font().family(), windowFamily());
        QCOMPARE(preview()->font().pointSizeF(), 10.0);
        QCOMPARE(previewColour(), QColor(0, 0, 0));
    }

    void storedChoices() {
        // Stored list indices: size 24, font Georgia, colour Magenta.
        fx->setStored(QStringLiteral("SizeVar"), QStringLiteral("5"));
        fx->setStored(QStringLiteral("FontVar"), QStringLiteral("4"));
        fx->setStored(QStringLiteral("ColorVar"), QStringLiteral("6"));
        startComposer();
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Georgia" size="6" color="Magenta">)"));
        QCOMPARE(previewColour(), QColor(255, 0, 255));
    }

    void picks() {
        startComposer();
        pick(QStringLiteral("cboFont"), QStringLiteral("Courier New"));
        pick(QStringLiteral("cboColor"), QStringLiteral("Red"));
        pick(QStringLiteral("cboSize"), QStringLiteral("24"));
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Courier New" size="6" color="Red">)"));
        QCOMPARE(preview()->font().family(), windowFamily());
        QCOMPARE(preview()->font().pointSizeF(), 24.0);
        QCOMPARE(previewColour(), QColor(255, 0, 0));
        QCOMPARE(preview()->text(), QStringLiteral("Your text appears like this..."));

        pick(QStringLiteral("cboColor"), QStringLiteral("Blue"));
        QCOMPARE(previewColour(), QColor(0, 0, 192));
        pick(QStringLiteral("cboColor"), QStringLiteral("Green"));
        QCOMPARE(previewColour(), QColor(0, 192, 0));
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Courier New" size="6" color="Green">)"));
    }

    void typedSizeTakesEffectAtNextPick() {
        startComposer();
        pick(QStringLiteral("cboSize"), QStringLiteral("20"));
        type(QStringLiteral("cboSize"), QStringLiteral("18"));
        // Typing alone runs nothing.
        QCOMPARE(preview()->font().pointSizeF(), 20.0);
        pick(QStringLiteral("cboColor"), QStringLiteral("Red"));
        QCOMPARE(preview()->font().pointSizeF(), 18.0);
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Arial" size="5" color="Red">)"));
    }

    void notANumberResetsTheFields() {
        startComposer();
        pick(QStringLiteral("cboColor"), QStringLiteral("Red"));
        pick(QStringLiteral("cboSize"), QStringLiteral("16"));
        const QString before = tag();
        type(QStringLiteral("cboSize"), QStringLiteral("abc"));
        pick(QStringLiteral("cboFont"), QStringLiteral("Impact"));
        // The steps before the size step took effect...
        QCOMPARE(preview()->font().family(), windowFamily());
        QCOMPARE(previewColour(), QColor(255, 0, 0));
        // ...the later ones didn't, and the fields fell back without a second pass.
        QCOMPARE(preview()->font().pointSizeF(), 16.0);
        QCOMPARE(tag(), before);
        QCOMPARE(text(QStringLiteral("cboFont")), QStringLiteral("Arial"));
        QCOMPARE(text(QStringLiteral("cboColor")), QStringLiteral("Black"));
        QCOMPARE(text(QStringLiteral("cboSize")), QStringLiteral("14"));
        QCOMPARE(preview()->font().family(), windowFamily());
        // The next pick composes from the reset fields.
        pick(QStringLiteral("cboColor"), QStringLiteral("Blue"));
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Arial" size="3" color="Blue">)"));
    }

    // A family the machine has is shown in that family, one it lacks in the
    // window's face (never a substitute); the tag names the family either
    // way, and large sizes wrap inside the preview.
    void previewFamilies_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << "DejaVu Serif" << true;
        QTest::newRow("missing") << "Impact" << false;
        QTest::newRow("made up") << "No Such Face" << false;
    }
    void previewFamilies() {
        QFETCH(QString, family);
        QFETCH(bool, installed);
        QCOMPARE(QFontDatabase::hasFamily(family), installed);
        startComposer();
        type(QStringLiteral("cboFont"), family);
        pick(QStringLiteral("cboSize"), QStringLiteral("30"));
        QCOMPARE(preview()->font().family(), installed ? family : windowFamily());
        QCOMPARE(tag(), QStringLiteral(R"(<font face="%1" size="7" color="Black">)").arg(family));
        QVERIFY(preview()->wordWrap());
        const QRect needed =
            QFontMetrics(preview()->font())
                .boundingRect(preview()->contentsRect(), Qt::TextWordWrap, preview()->text());
        QVERIFY(needed.width() <= preview()->contentsRect().width());
    }

    void lowerCaseColour() {
        startComposer();
        pick(QStringLiteral("cboColor"), QStringLiteral("Cyan"));
        type(QStringLiteral("cboColor"), QStringLiteral("red"));
        pick(QStringLiteral("cboFont"), QStringLiteral("Tahoma"));
        QCOMPARE(previewColour(), QColor(0, 255, 255));
        QCOMPARE(tag(), QStringLiteral(R"(<font face="Tahoma" size="2" color="red">)"));
    }

    void copy() {
        startComposer();
        QClipboard *clip = QGuiApplication::clipboard();
        clip->setText(QStringLiteral("something else"));
        // Before any pick: the tag that startup composed.
        click(QStringLiteral("cmdCopy"));
        QCOMPARE(clip->text(), QStringLiteral(R"(<font face="Arial" size="2" color="Black">)"));
        QVERIFY(!clip->mimeData()->hasHtml());

        // The last complete pass, not a tag rebuilt from the fields as they stand.
        pick(QStringLiteral("cboSize"), QStringLiteral("30"));
        type(QStringLiteral("cboFont"), QStringLiteral("Helvetica"));
        click(QStringLiteral("cmdCopy"));
        QCOMPARE(clip->text(), tag());
        QCOMPARE(clip->text(), QStringLiteral(R"(<font face="Arial" size="7" color="Black">)"));
    }
};

QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
