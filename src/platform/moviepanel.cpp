#include "platform/moviepanel.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

namespace {

// Shows the whole address when it fits, otherwise elided in the middle, so the
// host and the movie's file name both stay readable; the tooltip has it all.
class AddressLabel : public QLabel {
public:
    explicit AddressLabel(QWidget *parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        setMinimumSize(0, 0);
        QFont f = font();
        f.setPointSizeF(qMax(6.0, f.pointSizeF() * 0.8));
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QRect r = contentsRect().adjusted(2, 0, -2, 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
    }
};

}  // namespace

MoviePanel::MoviePanel(const MovieSettings &settings, QWidget *parent)
    : QWidget(parent), m_settings(settings) {
    // A stack: the address at the bottom, a player subclass adds its view on
    // top. No size constraint, so the panel can be as thin as a strip.
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    m_address = new AddressLabel(this);
    m_address->setText(m_settings.Movie);
    m_address->setToolTip(m_settings.Movie);
    stack->addWidget(m_address);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void MoviePanel::setMovie(const QString &address) {
    m_settings.Movie = address;
    m_address->setText(address);
    m_address->setToolTip(address);
}
