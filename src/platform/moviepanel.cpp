#include "moviepanel.h"

#include <QLabel>
#include <QVBoxLayout>

MoviePanel::MoviePanel(const MovieSettings &settings, QWidget *parent)
    : QWidget(parent), m_settings(settings) {
    m_address = new QLabel(this);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setWordWrap(true);
    QFont f = m_address->font();
    f.setPointSizeF(qMax(5.0, f.pointSizeF() - 2));
    m_address->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_address);
    m_address->setText(m_settings.Movie);
    m_address->setToolTip(m_settings.Movie);
}

void MoviePanel::setMovie(const QString &address) {
    m_settings.Movie = address;
    m_address->setText(address);
    m_address->setToolTip(address);
}
