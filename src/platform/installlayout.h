#pragma once
// Where the program's own files are: its fetch helper and Ruffle's files with
// the movie host page. An installed program finds them relative to its own
// folder (bin/ → libexec/vantrel-pro/, share/vantrel-pro/), so a moved prefix
// still works; only the programs of the build tree look beside themselves in
// the build tree, and an installed program never looks there.
#include <QString>
#include <QStringList>

namespace installlayout {

// The folder of the running executable, known before QApplication exists.
QString programFolder();

// True when `folder` is the build tree this program was built in, or inside it.
bool inBuildTree(const QString &folder);

// The places to look for the fetch helper and for the Ruffle folder, best
// first, for a program in `folder`.
QStringList helperCandidates(const QString &folder);
QStringList ruffleCandidates(const QString &folder);

}  // namespace installlayout
