/*
 * Finds the running executable's folder and turns a program folder into the ordered paths to try
 * for the fetch helper and the Ruffle folder. Both lists ask inBuildTree() first: inside the build
 * tree they name the folder itself and the one above, elsewhere a single path relative to the
 * folder.
 */
#include "platform/installlayout.h"

#include <QDir>
#include <QFileInfo>

#ifndef VT_REL_LIBEXEC
#error "VT_REL_LIBEXEC must be the path from the programs' folder to the helper's"
#endif

namespace installlayout {

QString programFolder() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).absolutePath();
}

bool inBuildTree(const QString &folder) {
    const QString build = QFileInfo(QStringLiteral(VT_BUILD_DIR)).canonicalFilePath();
    const QString here = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that doesn't exist; without this check two missing
    // folders would compare equal.
    if (build.isEmpty() || here.isEmpty())
        return false;
    // The slash keeps siblings out: with /src/build, /src/build/tests matches but /src/build2
    // doesn't.
    return here == build || here.startsWith(build + QLatin1Char('/'));
}

namespace {

QString under(const QString &folder, const QString &relative) {
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

}  // namespace

QStringList helperCandidates(const QString &folder) {
    // The programs sit in the build tree's top folder, the tests one level down.
    if (inBuildTree(folder))
        return {under(folder, QStringLiteral("vt-fetch")), under(folder, QStringLiteral("../vt-fetch"))};
    return {under(folder, QStringLiteral(VT_REL_LIBEXEC "/vt-fetch"))};
}

QStringList ruffleCandidates(const QString &folder) {
    if (inBuildTree(folder))
        return {under(folder, QStringLiteral("ruffle")), under(folder, QStringLiteral("../ruffle"))};
    return {under(folder, QStringLiteral(VT_REL_DATA "/ruffle"))};
}

}  // namespace installlayout
