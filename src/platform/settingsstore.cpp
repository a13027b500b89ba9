#include "platform/settingsstore.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {

// How long sync() waits for another instance that holds the lock file.
constexpr int kLockWaitMs = 10000;
constexpr qint64 kBlockBytes = 64 * 1024;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct FileRead {
    bool ok = true;  // false: the file exists but could not be read
    bool exists = false;
    ini::Contents contents;
};

// Reads in blocks, so that a huge damaged file costs little memory.
FileRead readFile(const QString &path) {
    FileRead result;
    QFile file(path);
    if (!file.exists())
        return result;
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.ok = false;
        return result;
    }
    ini::Reader reader;
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 n;
    while ((n = file.read(block.data(), block.size())) > 0)
        reader.feed(QByteArrayView(block.constData(), n));
    result.ok = n == 0;
    result.contents = reader.finish();
    return result;
}

}  // namespace

SettingsStore::SettingsStore(const QString &iniPath) : m_path(iniPath) {
    removeLeftTempFiles();
    m_values = readFile(m_path).contents.values;
}

void SettingsStore::removeLeftTempFiles() {
    // A save that was killed leaves its temporary file, "<file>.XXXXXX" (six
    // letters or digits), beside the file. They are removed under the lock
    // file, so that a save of another instance under way keeps its own.
    const QFileInfo info(m_path);
    const QString prefix = info.fileName() + u'.';
    QDir dir = info.absoluteDir();
    QStringList left;
    for (const QString &name :
         dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QStringView tail = QStringView(name).mid(prefix.size());
        if (std::all_of(tail.begin(), tail.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            left << name;
    }
    if (left.isEmpty())
        return;
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return;  // another instance is saving: its file is not left over
    for (const QString &name : left)
        dir.remove(name);
}

SettingsStore::~SettingsStore() {
    sync();
}

QString SettingsStore::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vantrel/registry.ini");
}

QString SettingsStore::keyPath(const QString &appName, const QString &section, const QString &key) {
    // The application name is a path with slashes and backslashes; percent-encoding
    // keeps it one group level.
    return ini::normalizedKey(
        QString(QString::fromLatin1(QUrl::toPercentEncoding(appName)) + u'/' + section + u'/' + key));
}

QString SettingsStore::getSetting(const QString &appName, const QString &section, const QString &key) const {
    const QString k = keyPath(appName, section, key);
    const auto pending = m_pending.constFind(k);
    return pending != m_pending.cend() ? *pending : m_removed.contains(k) ? QString() : m_values.value(k);
}

bool SettingsStore::hasSetting(const QString &appName, const QString &section, const QString &key) const {
    const QString k = keyPath(appName, section, key);
    return m_pending.contains(k) || (!m_removed.contains(k) && m_values.contains(k));
}

void SettingsStore::saveSetting(const QString &appName, const QString &section, const QString &key,
                                const QString &text) {
    const QString k = keyPath(appName, section, key);
    m_removed.remove(k);
    m_pending.insert(k, text);
}

void SettingsStore::removeSetting(const QString &appName, const QString &section, const QString &key) {
    const QString k = keyPath(appName, section, key);
    m_pending.remove(k);
    m_removed.insert(k);
}

bool SettingsStore::sync() {
    if (m_pending.isEmpty() && m_removed.isEmpty())
        return true;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;

    // What the file holds now, which another instance may have written since.
    const FileRead current = readFile(m_path);
    if (!current.ok)
        return false;  // never written over unseen
    if (current.exists && !current.contents.clean && !copyAside())
        return false;

    ini::Values merged = current.contents.values;
    for (const QString &k : m_removed)
        merged.remove(k);
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        merged.insert(it.key(), it.value());
    const QByteArray text = ini::write(merged);
    // Owner-only, the temporary file from its start and so the file it becomes.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(text) != text.size() || !file.commit())
        return false;
    m_values = merged;
    m_pending.clear();
    m_removed.clear();
    return true;
}

bool SettingsStore::copyAside() {
    const QFileInfo info(m_path);
    if (info.size() == m_asideSize && info.lastModified() == m_asideModified)
        return true;  // this very file is kept already

    QFile source(m_path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString base = m_path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile copy;
    // A second copy within the same second gets a number of its own.
    for (int attempt = 1;; ++attempt) {
        copy.setFileName(attempt == 1 ? base : base + u'-' + QString::number(attempt));
        if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            break;
        if (!copy.exists() || attempt == 100)
            return false;
    }
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 n = 0;
    bool ok = true;
    while (ok && (n = source.read(block.data(), block.size())) > 0)
        ok = copy.write(block.constData(), n) == n;
    // On disk before the file is replaced.
    ok = ok && n == 0 && copy.flush() && ::fsync(copy.handle()) == 0;
    copy.close();
    if (!ok) {
        copy.remove();
        return false;
    }
    m_asideSize = info.size();
    m_asideModified = info.lastModified();
    return true;
}
