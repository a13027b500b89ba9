// Shutdown: the question before a non-empty friend queue is discarded, and the
// four stored settings.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/vtpro3.h"
#include "core/settingkeys.h"

// Runs from closeEvent, which passes cancel as 0 and ignores the close if it comes back nonzero. A
// No answer only sets cancel and doesn't return, so the settings are written even when the window
// stays open.
void VTPro3::Form_Unload(qint16 &cancel) {
    // A count label that isn't a number counts as 0, so the window then closes without the
    // question.
    if (queueCount().value_or(0) > 0) {
        const MessageBoxes::Answer answer =
            m_platform.boxes->show(this, QStringLiteral("Discard database info?"),
                                   QStringLiteral("There are friends left in database, Exit anyway?"),
                                   MessageBoxes::Buttons::YesNo, MessageBoxes::Icon::Question, true);
        if (answer == MessageBoxes::Answer::No)
            cancel = -1;
    }

    // Saved whatever the answer.
    nbrValue = txtNmbr->text();
    // listIndex gives -1 when typed text differs from the selected entry. "-1" is then stored, and
    // setListIndex accepts it at the next start, leaving the box empty instead of selecting the
    // first entry.
    sizeValue = QString::number(listIndex(cboSize));
    fontValue = QString::number(listIndex(cboFont));
    colorValue = QString::number(listIndex(cboColor));

    const std::pair<const settingkeys::Key &, const QString &> saved[] = {{settingkeys::SizeVar, sizeValue},
                                                                          {settingkeys::FontVar, fontValue},
                                                                          {settingkeys::ColorVar, colorValue},
                                                                          {settingkeys::nbrVar, nbrValue}};
    for (const auto &[key, value] : saved)
        m_platform.store->saveSetting(appName(), key.section, key.name, value);
    // A failed write is reported but leaves cancel alone, so it doesn't keep the window open.
    if (!m_platform.store->sync())
        m_platform.boxes->show(this, QString::fromLatin1(inventory::kFormName),
                               QStringLiteral("Vantrel Pro settings could not be saved."),
                               MessageBoxes::Buttons::Ok);
}
