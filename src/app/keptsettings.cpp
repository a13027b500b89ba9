/*
 * Keeps a set of texts in the settings store together with its arrival time and a digest, and
 * gives it back only when the digest still fits. Both directions go through checkOf, so they must
 * pass the same time string and the texts in kKeptTexts order.
 */
#include "app/keptsettings.h"

#include <QCryptographicHash>

#include "core/settingkeys.h"
#include "platform/settingsstore.h"

namespace kept {

namespace {

// SHA-256 over the arrival time and each text with its length in front, so
// that no two different sets have the same input.
QString checkOf(const QString &arrived, const QStringList &texts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &part : QStringList{arrived} + texts) {
        const QByteArray utf8 = part.toUtf8();
        // The length counts UTF-8 bytes. Without it "ab", "c" and "a", "bc" would hash alike; with
        // it they give "2:ab1:c" and "1:a2:bc".
        hash.addData(QByteArray::number(utf8.size()) + ':');
        hash.addData(utf8);
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

void save(SettingsStore &store, const QString &appName, const Settings &settings) {
    // A set of the wrong size leaves the stored one untouched, and the loop below can't index past
    // the texts.
    if (settings.texts.size() != qsizetype(settingkeys::kKeptTexts.size()))
        return;
    const QString section = settingkeys::kKeptSection;
    const QString arrived = settings.arrived.toUTC().toString(Qt::ISODateWithMs);
    for (size_t i = 0; i < settingkeys::kKeptTexts.size(); ++i)
        store.saveSetting(appName, section, settingkeys::kKeptTexts[i], settings.texts[qsizetype(i)]);
    store.saveSetting(appName, section, settingkeys::kKeptArrived, arrived);
    store.saveSetting(appName, section, settingkeys::kKeptCheck, checkOf(arrived, settings.texts));
}

std::optional<Settings> load(const SettingsStore &store, const QString &appName) {
    const QString section = settingkeys::kKeptSection;
    Settings settings;
    for (const QLatin1String key : settingkeys::kKeptTexts) {
        // Asks for presence, not content, so a text that was kept empty still counts.
        if (!store.hasSetting(appName, section, key))
            return std::nullopt;
        settings.texts << store.getSetting(appName, section, key);
    }
    const QString arrived = store.getSetting(appName, section, settingkeys::kKeptArrived);
    settings.arrived = QDateTime::fromString(arrived, Qt::ISODateWithMs);
    // The digest is taken over the time string as stored, not over the parsed date written out
    // again.
    if (!settings.arrived.isValid() ||
        store.getSetting(appName, section, settingkeys::kKeptCheck) != checkOf(arrived, settings.texts))
        return std::nullopt;
    return settings;
}

}  // namespace kept
