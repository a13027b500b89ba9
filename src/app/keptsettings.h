#pragma once
// The last good settings from the publisher, kept in the settings store
// (section settingkeys::kKeptSection under the program's application name):
// the seven texts of the last startup at which all seven arrived, the time
// they arrived and a check over them, so that a set that was cut short or
// changed by hand is not used.
#include <QDateTime>
#include <QStringList>
#include <optional>

class SettingsStore;

namespace kept {

struct Settings {
    QStringList texts;  // the seven, in the order startup fetches them
    QDateTime arrived;  // UTC
};

// Saves the set in the store (written at its next sync, with the rest).
void save(SettingsStore &store, const QString &appName, const Settings &settings);
// The kept set, or nothing when there is none or it is partial or damaged.
std::optional<Settings> load(const SettingsStore &store, const QString &appName);

}  // namespace kept
