// Startup: the stored settings, the combo box selections and the seven remote
// settings fetched from the publisher's web server.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "app/vtpro3.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/twips.h"

namespace {

// Ends the startup sequence; the message box follows.
struct StartupFailure {};

}  // namespace

void VTPro3::Form_Load() {
    // A stored value reads as a number, written back as decimal text ("" -> "0").
    auto stored = [this](const settingkeys::Key &key) {
        return numberText(lenientNumber(storedSetting(key)));
    };
    // A stored list index outside its list, or one that overflows, selects the
    // first entry, as on a first run.
    auto applyIndex = [this](QComboBox *combo, const QString &value) {
        const std::optional<qint16> index = toInt16(lenientNumber(value));
        if (!index || !setListIndex(combo, *index))
            setListIndex(combo, 0);
    };
    auto fetch = [this](const char *path) {
        if (!Inet1)
            throw StartupFailure{};
        std::optional<QString> body = Inet1->OpenURL(publisherUrl + QString::fromLatin1(path));
        if (!body)
            throw StartupFailure{};
        return *body;
    };

    try {
        mnuCC->setEnabled(false);
        wbBro1->Navigate(txtUrl->text());
        wbBro1->setSilent(true);
        wbBro2->Navigate(txtURL2->text());
        wbBro2->setSilent(true);

        nbrValue = stored(settingkeys::nbrVar);
        txtNmbr->setText(nbrValue);

        twips::setHeight(wbBro1, 9360);

        sizeValue = stored(settingkeys::SizeVar);
        fontValue = stored(settingkeys::FontVar);
        colorValue = stored(settingkeys::ColorVar);

        txtH->setText(sizeValue + QStringLiteral(" : ") + fontValue + QStringLiteral(" : ") + colorValue);

        // The composer may overwrite sizeValue when cboSize's click runs, so the
        // other two are applied from their own variables.
        applyIndex(cboSize, sizeValue);
        applyIndex(cboFont, fontValue);
        applyIndex(cboColor, colorValue);

        movieNumber = 1;

        txt1st->setText(fetch("/texts/vttxtadd.txt"));
        txt2nd->setText(fetch("/texts/vttxtcmt.txt"));
        txt3rd->setText(fetch("/texts/vttxtmsg.txt"));
        homeUrl = fetch("/texts/vttxthom.txt");
        idMarker = fetch("/texts/frid.txt");
        const std::optional<double> offset = strictNumber(fetch("/texts/nmbro2.txt"));
        const std::optional<qint16> offset16 = offset ? toInt16(*offset) : std::nullopt;
        if (!offset16)
            throw StartupFailure{};
        idOffset = *offset16;
        searchUrl = fetch("/texts/VTTXTgoogle.txt");
    } catch (const StartupFailure &) {
        m_platform.boxes->show(
            this, QStringLiteral("VTPro3"),
            QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!"),
            MessageBoxes::Buttons::Ok);
    }
}
