#pragma once
// The name a download is kept under. A site suggests a name; it is made safe
// before anything is written: it names no folder, doesn't start with a dot
// (no hidden file, no "..") and holds no control or invisible formatting
// characters, and it fits a file name. The file never replaces one that is
// already there: "file.zip" becomes "file (1).zip", "file (2).zip", ...
#include <QString>

#include <functional>

// The suggested name made safe: only what follows the last "/" or "\",
// control and formatting characters dropped, leading dots and blanks and
// trailing dots and blanks dropped, at most 240 bytes in UTF-8 (so that the engine's
// suffix while it downloads still fits) (the end cut
// off before the extension, which is kept); "download" when nothing is left.
QString safeDownloadName(const QString &suggested);

// The first of `name`, "stem (1).ext", "stem (2).ext", ... for which `taken`
// is false; the numbered names stay within 240 bytes as well.
QString freeDownloadName(const QString &name, const std::function<bool(const QString &)> &taken);
