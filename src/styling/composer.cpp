// The styling composer: the preview label and the font tag built from the three
// combo boxes, and the Copy button that puts the tag on the clipboard.
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/vtpro3.h"
#include "styling/composer_rules.h"

void VTPro3::composerPass() {
    // Each step reads the combo boxes afresh; a failing step ends the pass, and
    // the three fields fall back to the defaults without running it again.
    QFont preview = lblText->font();
    // A family the machine doesn't have is shown in the window's own sans
    // serif face, not in whatever the font system would put in its place
    // (for some names a face of symbols); the tag still names the family.
    const QString family = cboFont->currentText();
    preview.setFamily(QFontDatabase::hasFamily(family) ? family : font().family());
    lblText->setFont(preview);

    if (const std::optional<QColor> colour = composer::previewColour(cboColor->currentText())) {
        QPalette pal = lblText->palette();
        pal.setColor(QPalette::WindowText, *colour);
        lblText->setPalette(pal);
    }

    const std::optional<float> points = composer::previewPointSize(cboSize->currentText());
    if (!points) {
        // Only the texts: no entry is picked, so no click runs.
        cboFont->setEditText(QStringLiteral("Arial"));
        cboColor->setEditText(QStringLiteral("Black"));
        cboSize->setEditText(QStringLiteral("14"));
        return;
    }
    preview = lblText->font();
    preview.setPointSizeF(*points);
    lblText->setFont(preview);

    if (const std::optional<QString> size = composer::htmlSize(cboSize->currentText()))
        sizeValue = *size;

    txtH->setText(composer::fontTag(cboFont->currentText(), sizeValue, cboColor->currentText()));
}

void VTPro3::cboFont_Click() {
    composerPass();
}
void VTPro3::cboColor_Click() {
    composerPass();
}
void VTPro3::cboSize_Click() {
    composerPass();
}

void VTPro3::cmdCopy_Click() {
    // The tag of the last complete pass, as plain text; a clipboard that
    // refuses it leaves nothing to show.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setText(txtH->text());
}
