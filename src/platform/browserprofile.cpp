#include "platform/browserprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineProfile>

bool makePrivateFolder(const QString &path) {
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The missing levels, outermost first.
    QStringList missing;
    for (QString p = clean; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    for (const QString &p : missing)
        if (!QDir().mkdir(p, ownerOnly) && !QFileInfo(p).isDir())
            return false;
    return QFileInfo(clean).isDir() && QFile::setPermissions(clean, ownerOnly);
}

QWebEngineProfile *browserProfile() {
    static QWebEngineProfile *profile = [] {
        const QString name = QCoreApplication::applicationName();
        const QString storage =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/WebEngine");
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/WebEngine");
        makePrivateFolder(storage);
        makePrivateFolder(cache);
        auto *p = new QWebEngineProfile(name, QCoreApplication::instance());
        p->setPersistentStoragePath(storage);
        p->setCachePath(cache);
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Browser-session cookies (no expiry: the sign-in of most sites) are
        // kept across restarts too, as a browser that continues where it left
        // off keeps them; without this every start would sign the person out.
        p->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        return p;
    }();
    return profile;
}
