#pragma once
// Per-user settings store: text values by application name, section and key,
// kept in one INI file per user.
#include <QString>
#include <memory>

class QSettings;

class SettingsStore {
public:
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();
    // $XDG_CONFIG_HOME/Vantrel/registry.ini (~/.config when unset).
    static QString defaultPath();

    // Empty text when the application name, section or key doesn't exist.
    QString getSetting(const QString &appName, const QString &section, const QString &key) const;
    void saveSetting(const QString &appName, const QString &section, const QString &key, const QString &text);
    // Writes pending values to disk; false when the store reports an error.
    bool sync();
    QString path() const { return m_path; }

private:
    static QString keyPath(const QString &appName, const QString &section, const QString &key);
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
