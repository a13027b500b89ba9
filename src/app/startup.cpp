// Startup: the stored settings, the combo box selections and the seven remote
// settings fetched from the publisher's web server.
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/keptsettings.h"
#include "app/vtpro3.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/twips.h"
#include "platform/inet.h"

namespace {

// One remote setting: its path on the publisher's server and what takes its
// text. A receiver returns false when the text doesn't fit it.
struct RemoteSetting {
    const char *path;
    std::function<bool(const QString &)> receive;
};

// Fetches the settings together and hands each text to its receiver in the
// order of the table. The first fetch or receiver that fails ends it (false);
// the receivers after it are left as they were. `taken` gets the texts that
// their receivers took, in order.
bool applyRemoteSettings(Inet *inet, const QString &publisherUrl, const std::vector<RemoteSetting> &table,
                         QStringList &taken, StartupProgress *progress) {
    QStringList addresses;
    for (const RemoteSetting &setting : table)
        addresses << publisherUrl + QString::fromLatin1(setting.path);
    const int total = int(table.size());
    if (progress)
        progress->fetched(0, total);
    return inet->OpenURLs(addresses, [&](qsizetype i, const QString &text) {
        if (!table[size_t(i)].receive(text))
            return false;
        taken << text;
        if (progress)
            progress->fetched(int(taken.size()), total);
        return true;
    });
}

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

    // The seven remote settings, in the order they are applied. Six take the
    // text as it came.
    auto intoBox = [](QLineEdit *box) {
        return [box](const QString &text) {
            box->setText(text);
            return true;
        };
    };
    auto into = [](QString &variable) {
        return [&variable](const QString &text) {
            variable = text;
            return true;
        };
    };
    const std::vector<RemoteSetting> remote = {
        {"/texts/vttxtadd.txt", intoBox(txt1st)},
        {"/texts/vttxtcmt.txt", intoBox(txt2nd)},
        {"/texts/vttxtmsg.txt", intoBox(txt3rd)},
        {"/texts/vttxthom.txt", into(homeUrl)},
        {"/texts/frid.txt", into(idMarker)},
        {"/texts/nmbro2.txt",
         [this](const QString &text) {
             // A number in the 16-bit range, halves to the even neighbour.
             const std::optional<double> offset = strictNumber(text);
             const std::optional<qint16> offset16 = offset ? toInt16(*offset) : std::nullopt;
             if (!offset16)
                 return false;
             idOffset = *offset16;
             return true;
         }},
        {"/texts/VTTXTgoogle.txt", into(searchUrl)},
    };
    QStringList taken;
    if (Inet::helperPath().isEmpty()) {
        // Without its fetch helper the program can't fetch at all: that is a
        // fault of the installation, not of the network, and the person is told
        // what to mend (also on standard error, for whoever started it from a
        // terminal or reads the session's log).
        const QString text = QStringLiteral(
            "Vantrel Pro is not installed completely: its fetch helper vt-fetch is missing beside the "
            "program. Install Vantrel Pro again.  Vantrel Pro settings not available!");
        qCritical("%s", qPrintable(text));
        if (m_platform.progress)
            m_platform.progress->close();
        m_platform.boxes->show(this, QStringLiteral("Vantrel Pro: installation error"), text,
                               MessageBoxes::Buttons::Ok);
    } else if (applyRemoteSettings(Inet1, publisherUrl, remote, taken, m_platform.progress)) {
        // All seven arrived: kept as the last good settings, written with the
        // rest once the window is up (and at the latest when it closes).
        kept::save(*m_platform.store, appName(), {taken, QDateTime::currentDateTimeUtc()});
        QTimer::singleShot(0, this, [this] { m_platform.store->sync(); });
        return;
    } else {
        // The box comes after the splash has gone, never under or behind it.
        if (m_platform.progress)
            m_platform.progress->close();
        m_platform.boxes->show(
            this, QString::fromLatin1(inventory::kFormName),
            QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!"),
            MessageBoxes::Buttons::Ok);
    }
    // What the failure left unset takes the value of the last good start, so
    // that the actions work as they did then. Without a kept set (the first
    // start ever, or a set that is partial or damaged) it stays unset.
    if (const std::optional<kept::Settings> last = kept::load(*m_platform.store, appName()))
        for (size_t i = size_t(taken.size()); i < remote.size(); ++i)
            if (!remote[i].receive(last->texts[qsizetype(i)]))
                break;
}
