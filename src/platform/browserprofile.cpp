#include "platform/browserprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// What is wrong with one existing level of a profile folder; empty when it is
// a real folder of the person's own. lstat: a symbolic link is never followed.
QString levelProblem(const QString &path) {
    struct stat st {};
    const QString shown = QDir::toNativeSeparators(path);
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("the folder %1 can't be read").arg(shown);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("the folder %1 is a symbolic link").arg(shown);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(shown);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(shown);
    return {};
}

}  // namespace

QString profileFolderProblem(const QString &base, const QString &sub) {
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const QStringList levels = QDir::cleanPath(sub).split(u'/', Qt::SkipEmptyParts);
    // The levels that exist already are checked before anything is made or
    // narrowed through them.
    QString path = root;
    for (const QString &level : levels) {
        path += u'/' + level;
        if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
            break;
        if (const QString problem = levelProblem(path); !problem.isEmpty())
            return problem;
    }
    const QString leaf = root + u'/' + levels.join(u'/');
    if (!makePrivateFolder(leaf))
        return QStringLiteral("the folder %1 can't be made").arg(QDir::toNativeSeparators(leaf));
    // Every level of the program's own, checked again now that all exist, and owner-only.
    path = root;
    for (const QString &level : levels) {
        path += u'/' + level;
        if (const QString problem = levelProblem(path); !problem.isEmpty())
            return problem;
        if (::chmod(QFile::encodeName(path).constData(), 0700) != 0)
            return QStringLiteral("the folder %1 can't be made private").arg(QDir::toNativeSeparators(path));
    }
    if (::access(QFile::encodeName(leaf).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 can't be written").arg(QDir::toNativeSeparators(leaf));
    return {};
}

namespace {

QString &profileProblem() {
    static QString problem;
    return problem;
}

// Held for the whole run: one instance at a time uses the profile.
bool lockProfile(const QString &path) {
    static QLockFile lock(path);
    // No time limit: a lock is stale only when the instance that made it is gone.
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}

}  // namespace

QString browserProfileProblem() {
    return profileProblem();
}

QWebEngineProfile *browserProfile() {
    static QWebEngineProfile *profile = [] {
        const QString org = QCoreApplication::organizationName();
        const QString name = QCoreApplication::applicationName();
        // The levels under the person's data and cache folders, as QStandardPaths names them.
        const QString sub = (org.isEmpty() ? name : org + u'/' + name) + QStringLiteral("/WebEngine");
        const QString dataBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString cacheBase = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QString problem = profileFolderProblem(dataBase, sub);
        if (problem.isEmpty())
            problem = profileFolderProblem(cacheBase, sub);
        QString why;
        if (!problem.isEmpty())
            why = QStringLiteral(
                      "Your browser profile can't be used: %1. This run uses a private profile: "
                      "sign-ins and site data of earlier runs aren't there, and nothing of this run "
                      "is kept.")
                      .arg(problem);
        else if (!lockProfile(dataBase + u'/' + sub + QStringLiteral(".lock")))
            why = QStringLiteral(
                      "%1 is already running with your browser profile. This window uses a private "
                      "profile: it isn't signed in, and nothing of it is kept.")
                      .arg(name);
        if (!why.isEmpty()) {
            profileProblem() = why;
            auto *p = new QWebEngineProfile(QCoreApplication::instance());  // off the record
            p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
            p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
            return p;
        }
        auto *p = new QWebEngineProfile(name, QCoreApplication::instance());
        p->setPersistentStoragePath(dataBase + u'/' + sub);
        p->setCachePath(cacheBase + u'/' + sub);
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Browser-session cookies (no expiry: the sign-in of most sites) are
        // kept across restarts too, as a browser that continues where it left
        // off keeps them; without this every start would sign the person out.
        p->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        return p;
    }();
    return profile;
}
