// The hidden template panel: the three action prefixes, the stored number and
// the queue's list, revealed by the access code in the address box.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/vtpro3.h"
#include "core/accesscode.h"
#include "core/settingkeys.h"
#include "core/twips.h"
#include "queue/accesscode_rules.h"

namespace {
constexpr double kNarrowTwips = 1200;
constexpr double kWideTwips = 7575;
}  // namespace

bool VTPro3::isAccessCode(const QString &text) {
    // Only the code's hash is configured; the comparison is exact (no trimming,
    // letter case counts).
    if (!accessCodeHash.isEmpty())
        return accesscode::matches(accessCodeHash, text);
    if (!accesscode::matchesSha256(accessCodeSha256, text))
        return false;
    // The older bare SHA-256: the code just entered replaces it with a salted
    // hash, written with the other settings at the next save.
    accessCodeHash = accesscode::hashFor(text);
    accessCodeSha256.clear();
    m_platform.store->saveSetting(appName(), settingkeys::AccessCodeHash.section,
                                  settingkeys::AccessCodeHash.name, accessCodeHash);
    m_platform.store->removeSetting(appName(), settingkeys::AccessCodeSha256.section,
                                    settingkeys::AccessCodeSha256.name);
    return true;
}

bool VTPro3::readsAsAccessCode(const QString &text) {
    return ::readsAsAccessCode(text, [this](const QString &candidate) { return isAccessCode(candidate); });
}

void VTPro3::setTemplatePanelVisible(bool visible) {
    for (QWidget *w : m_templatePanel)
        w->setVisible(visible);
}

void VTPro3::cmdCls_Click() {
    setTemplatePanelVisible(false);
}

void VTPro3::cmdExp2_Click() {
    // Only the first box decides; the other two follow it.
    const bool widen = twips::width(txt1st) == kNarrowTwips;
    for (QLineEdit *box : {txt1st, txt2nd, txt3rd})
        twips::setWidth(box, widen ? kWideTwips : kNarrowTwips);
    cmdExp2->setText(widen ? QStringLiteral("Shrink") : QStringLiteral("Expand"));
}
