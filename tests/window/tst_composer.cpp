// The styling composer in the real window: picks and typed texts in the three
// combo boxes, the preview, the tag and the Copy button.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "fakes.h"

namespace {

const QString kUnreachable = QStringLiteral("http://127.0.0.1:1");

// A pick from a combo box's list, as the user makes it.
void pick(QComboBox *combo, const QString &text) {
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

void type(QComboBox *combo, const QString &text) {
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    QTest::keyClicks(combo->lineEdit(), text);
}

QColor previewColour(const VTPro3 *w) {
    return w->lblText->palette().color(QPalette::WindowText);
}

}  // namespace

class TestComposer : public QObject {
    Q_OBJECT
private slots:
    void firstRunTag() {
        // Nothing stored: startup selects the first entries, size 10 first.
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Arial" size="2" color="Black">)"));
        QCOMPARE(w->sizeValue, QStringLiteral("2"));
        QCOMPARE(w->lblText->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w->lblText->font().pointSizeF(), 10.0);
        QCOMPARE(previewColour(w), QColor(0, 0, 0));
    }

    void storedChoices() {
        // Stored list indices: size 24, font Georgia, colour Magenta.
        WindowFixture fx(kUnreachable);
        fx.setStored(QStringLiteral("SizeVar"), QStringLiteral("5"));
        fx.setStored(QStringLiteral("FontVar"), QStringLiteral("4"));
        fx.setStored(QStringLiteral("ColorVar"), QStringLiteral("6"));
        VTPro3 *w = fx.make();
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Georgia" size="6" color="Magenta">)"));
        QCOMPARE(previewColour(w), QColor(255, 0, 255));
    }

    void picks() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        pick(w->cboFont, QStringLiteral("Courier New"));
        pick(w->cboColor, QStringLiteral("Red"));
        pick(w->cboSize, QStringLiteral("24"));
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Courier New" size="6" color="Red">)"));
        QCOMPARE(w->lblText->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(w->lblText->font().pointSizeF(), 24.0);
        QCOMPARE(previewColour(w), QColor(255, 0, 0));
        QCOMPARE(w->lblText->text(), QStringLiteral("Your text appears like this..."));

        pick(w->cboColor, QStringLiteral("Blue"));
        QCOMPARE(previewColour(w), QColor(0, 0, 192));
        pick(w->cboColor, QStringLiteral("Green"));
        QCOMPARE(previewColour(w), QColor(0, 192, 0));
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Courier New" size="6" color="Green">)"));
    }

    void typedSizeTakesEffectAtNextPick() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        pick(w->cboSize, QStringLiteral("20"));
        type(w->cboSize, QStringLiteral("18"));
        // Typing alone runs nothing.
        QCOMPARE(w->lblText->font().pointSizeF(), 20.0);
        pick(w->cboColor, QStringLiteral("Red"));
        QCOMPARE(w->lblText->font().pointSizeF(), 18.0);
        QCOMPARE(w->sizeValue, QStringLiteral("5"));
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Arial" size="5" color="Red">)"));
    }

    void notANumberResetsTheFields() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        pick(w->cboColor, QStringLiteral("Red"));
        pick(w->cboSize, QStringLiteral("16"));
        const QString before = w->txtH->text();
        type(w->cboSize, QStringLiteral("abc"));
        pick(w->cboFont, QStringLiteral("Impact"));
        // The steps before the size step took effect...
        QCOMPARE(w->lblText->font().family(), QStringLiteral("Impact"));
        QCOMPARE(previewColour(w), QColor(255, 0, 0));
        // ...the later ones didn't, and the fields fell back without a second pass.
        QCOMPARE(w->lblText->font().pointSizeF(), 16.0);
        QCOMPARE(w->sizeValue, QStringLiteral("4"));
        QCOMPARE(w->txtH->text(), before);
        QCOMPARE(w->cboFont->currentText(), QStringLiteral("Arial"));
        QCOMPARE(w->cboColor->currentText(), QStringLiteral("Black"));
        QCOMPARE(w->cboSize->currentText(), QStringLiteral("14"));
        QCOMPARE(w->lblText->font().family(), QStringLiteral("Impact"));
        // The next pick composes from the reset fields.
        pick(w->cboColor, QStringLiteral("Blue"));
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Arial" size="3" color="Blue">)"));
    }

    void lowerCaseColour() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        pick(w->cboColor, QStringLiteral("Cyan"));
        type(w->cboColor, QStringLiteral("red"));
        pick(w->cboFont, QStringLiteral("Tahoma"));
        QCOMPARE(previewColour(w), QColor(0, 255, 255));
        QCOMPARE(w->txtH->text(), QStringLiteral(R"(<font face="Tahoma" size="2" color="red">)"));
    }

    void copy() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        QClipboard *clip = QGuiApplication::clipboard();
        clip->setText(QStringLiteral("something else"));
        // Before any pick: the tag that startup composed.
        w->cmdCopy->click();
        QCOMPARE(clip->text(), QStringLiteral(R"(<font face="Arial" size="2" color="Black">)"));
        QVERIFY(!clip->mimeData()->hasHtml());

        // The last complete pass, not a tag rebuilt from the fields as they stand.
        pick(w->cboSize, QStringLiteral("30"));
        type(w->cboFont, QStringLiteral("Verdana"));
        w->cmdCopy->click();
        QCOMPARE(clip->text(), w->txtH->text());
        QCOMPARE(clip->text(), QStringLiteral(R"(<font face="Arial" size="7" color="Black">)"));
    }
};

QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
