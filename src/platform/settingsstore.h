#pragma once
// Per-user settings store: text values by application name, section and key,
// kept in one INI file per user (platform/inifile.h gives its text).
#include <QDateTime>
#include <QSet>
#include <QString>

#include "platform/inifile.h"

class SettingsStore {
public:
    // Reads the file; whatever in it can be read is used, the rest is skipped.
    // Temporary files that a killed save left beside it are removed first.
    explicit SettingsStore(const QString &iniPath);
    // Writes values saved since the last sync, as sync() does.
    ~SettingsStore();
    // $XDG_CONFIG_HOME/Vantrel/registry.ini (~/.config when unset).
    static QString defaultPath();

    // Empty text when the application name, section or key doesn't exist.
    QString getSetting(const QString &appName, const QString &section, const QString &key) const;
    void saveSetting(const QString &appName, const QString &section, const QString &key, const QString &text);
    // Whether the key is there (with any text, also an empty one).
    bool hasSetting(const QString &appName, const QString &section, const QString &key) const;
    // Takes the key out of the file at the next sync.
    void removeSetting(const QString &appName, const QString &section, const QString &key);
    // Writes the values saved since the last sync over what the file holds now
    // (so another instance's values stay), atomically, owner-only (0600) and
    // under a lock file. A
    // file that doesn't read cleanly is first copied aside, owner-only, as
    // "<file>.damaged-YYYYMMDD-HHMMSS", once. False when the values could not
    // be written: then the file is as it was.
    bool sync();
    QString path() const { return m_path; }

private:
    static QString keyPath(const QString &appName, const QString &section, const QString &key);
    bool copyAside();
    void removeLeftTempFiles();

    QString m_path;
    ini::Values m_values;     // as last read or written
    ini::Values m_pending;    // saved since, not yet written
    QSet<QString> m_removed;  // removed since, not yet written
    // The damaged file already copied aside, by size and time of change.
    qint64 m_asideSize = -1;
    QDateTime m_asideModified;
};
