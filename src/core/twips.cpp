/*
 * Keeps a widget's rectangle in twips as a dynamic property and derives the pixel geometry from
 * it. The setters read that rectangle, change one part and pass it to setRect, so pixel rounding
 * doesn't build up over repeated edits.
 */
#include "core/twips.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace twips {
namespace {
constexpr char kRect[] = "twipsRect";
}

double perPixel(const QWidget *w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

double toTwips(const QWidget *w, double pixels) {
    return pixels * perPixel(w);
}

int toPixels(const QWidget *w, double twipsValue) {
    return static_cast<int>(std::lround(twipsValue / perPixel(w)));
}

QRectF rect(const QWidget *w) {
    const QVariant v = w->property(kRect);
    // Without a stored rectangle the answer is worked out from the pixel geometry and not stored.
    if (v.isValid())
        return v.toRectF();
    const QRect g = w->geometry();
    const double k = perPixel(w);
    return QRectF(g.x() * k, g.y() * k, g.width() * k, g.height() * k);
}

void setRect(QWidget *w, const QRectF &r) {
    w->setProperty(kRect, r);
    // Each edge is rounded on its own so that neighbours in twips stay neighbours in pixels.
    const int x0 = toPixels(w, r.left()), y0 = toPixels(w, r.top());
    // At 15 twips per pixel, left 8 and width 23 give edges 1 and 2, so the width is 1. Rounding
    // the width alone would give 2 and overlap a neighbour starting at 31.
    const int x1 = toPixels(w, r.left() + r.width()), y1 = toPixels(w, r.top() + r.height());
    w->setGeometry(x0, y0, x1 - x0, y1 - y0);
}

double left(const QWidget *w) {
    return rect(w).left();
}
double top(const QWidget *w) {
    return rect(w).top();
}
double width(const QWidget *w) {
    return rect(w).width();
}
double height(const QWidget *w) {
    return rect(w).height();
}

namespace {
// One edge or size of the rectangle changed; sizes below zero are refused.
bool change(QWidget *w, void (QRectF::*edit)(qreal), double v, bool isSize) {
    // Written as a negated test so that NaN is refused too.
    if (isSize && !(v >= 0))
        return false;
    QRectF r = rect(w);
    (r.*edit)(v);
    setRect(w, r);
    return true;
}
}  // namespace

bool setLeft(QWidget *w, double v) {
    // moveLeft keeps the width; QRectF::setLeft would keep the right edge instead.
    return change(w, &QRectF::moveLeft, v, false);
}
bool setTop(QWidget *w, double v) {
    return change(w, &QRectF::moveTop, v, false);
}
bool setWidth(QWidget *w, double v) {
    return change(w, &QRectF::setWidth, v, true);
}
bool setHeight(QWidget *w, double v) {
    return change(w, &QRectF::setHeight, v, true);
}

void move(QWidget *w, double l, double t) {
    QRectF r = rect(w);
    r.moveTo(l, t);
    setRect(w, r);
}

void reapply(QWidget *w) {
    // A widget without a stored rectangle keeps its geometry, but its children are still visited.
    if (w->property(kRect).isValid())
        setRect(w, rect(w));
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child))
            reapply(cw);
}

}  // namespace twips
