#pragma once
// Positions and sizes in twips (1/1440 inch), kept as doubles on each widget and
// converted to device-independent pixels at the screen's logical DPI.
#include <QRectF>

class QWidget;

namespace twips {

double perPixel(const QWidget *w);  // twips per device-independent pixel (15 at 96 DPI)
double toTwips(const QWidget *w, double pixels);
int toPixels(const QWidget *w, double twipsValue);

QRectF rect(const QWidget *w);  // the widget's twips rectangle in its parent
void setRect(QWidget *w, const QRectF &r);
double left(const QWidget *w);
double top(const QWidget *w);
double width(const QWidget *w);
double height(const QWidget *w);

// The setters refuse a negative size and return false then, leaving the old value.
bool setLeft(QWidget *w, double v);
bool setTop(QWidget *w, double v);
bool setWidth(QWidget *w, double v);
bool setHeight(QWidget *w, double v);
void move(QWidget *w, double left, double top);

// Re-applies the stored twips rectangles of w and its descendants (after a DPI change).
void reapply(QWidget *w);

}  // namespace twips
