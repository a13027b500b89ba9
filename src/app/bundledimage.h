#pragma once
// The program's own pictures (the splash, the icon), which are PNG files in
// its resources.
#include <QPixmap>
#include <QString>

// Reads a PNG from the resources with Qt's built-in reader, without asking
// the image plug-ins whether they know the file: that question loads every
// plug-in (GIF, ICO, JPEG and their libraries), which costs startup several
// milliseconds before the splash can show. Null when the file can't be read.
QPixmap bundledPng(const QString &path);
