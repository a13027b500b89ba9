/*
 * Decodes one PNG into a pixmap, naming the format rather than detecting it.
 */
#include "app/bundledimage.h"

#include <QImageReader>

QPixmap bundledPng(const QString &path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
