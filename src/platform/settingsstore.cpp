#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

SettingsStore::SettingsStore(const QString &iniPath)
    : m_path(iniPath), m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vantrel/registry.ini");
}

QString SettingsStore::keyPath(const QString &appName, const QString &section, const QString &key) {
    // The application name is a path with slashes and backslashes; percent-encoding
    // keeps it one group level.
    return QString::fromLatin1(QUrl::toPercentEncoding(appName)) + u'/' + section + u'/' + key;
}

QString SettingsStore::getSetting(const QString &appName, const QString &section, const QString &key) const {
    if (m_settings->status() != QSettings::NoError)
        return {};
    return m_settings->value(keyPath(appName, section, key)).toString();
}

void SettingsStore::saveSetting(const QString &appName, const QString &section, const QString &key,
                                const QString &text) {
    m_settings->setValue(keyPath(appName, section, key), text);
}

bool SettingsStore::sync() {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_settings->sync();
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}
