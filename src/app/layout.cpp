// The layout pass: stretches the browsers and the thin movie strip with the
// window, places the band beneath the main browser, and pauses the usage clock
// while the window is narrow (as a minimised one is).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/layout_rules.h"
#include "app/vtpro3.h"
#include "core/twips.h"

void VTPro3::placeBand() {
    const double lower = layout::lowerEdge(twips::height(wbBro1));
    for (const BandPlace &place : m_bandPlaces)
        twips::setTop(place.control, lower + place.offset);
}

void VTPro3::Form_Resize() {
    m_laidOutFrameSize = frameGeometry().size();
    // Each step reads the window's size afresh and stands alone: a size the
    // control refuses (below zero) leaves its old value and the next step runs.
    // The main browser's width and height go in one write, so that its page is
    // resized once per pass, not twice.
    QRectF main = twips::rect(wbBro1);
    const double mainWidth = layout::mainBrowserWidth(windowWidthTwips());
    if (mainWidth >= 0)
        main.setWidth(mainWidth);
    const double mainHeight = layout::mainBrowserHeight(windowHeightTwips(), mnuVTTool->isChecked());
    if (mainHeight >= 0)
        main.setHeight(mainHeight);
    twips::setRect(wbBro1, main);

    // The band is placed whether it is shown or not.
    placeBand();

    twips::setWidth(wbBro2, layout::smallBrowserWidth(windowWidthTwips()));
    twips::setWidth(swfFive, windowWidthTwips());

    // Both the timer and the caption are written on every pass. An enabled
    // timer is left running so that a stream of passes doesn't hold it back.
    const bool paused = layout::paused(windowWidthTwips());
    if (paused)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
    setWindowTitle(layout::caption(paused));
}
