// The tool view: the main browser gives up part of its height to the band of the
// lower movie panel, the styling composer and the small browser.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/layout_rules.h"
#include "app/vtpro3.h"
#include "core/twips.h"
#include "movies/toolview_rules.h"

void VTPro3::mnuVTTool_Click() {
    // The composer's hidden text box is not in the band: it stays hidden.
    if (!mnuVTTool->isChecked()) {
        // A height the browser refuses (below zero) leaves it as it was.
        twips::setHeight(wbBro1, toolview::heightOn(twips::height(wbBro1)));
        placeBand();
        twips::setWidth(wbBro2, layout::smallBrowserWidth(windowWidthTwips()));
        mnuVTTool->setChecked(true);
        for (QWidget *w : m_toolViewBand)
            w->setVisible(true);
    } else {
        // Switching off moves nothing: the hidden controls keep their places.
        twips::setHeight(wbBro1, toolview::heightOff(twips::height(wbBro1)));
        mnuVTTool->setChecked(false);
        for (QWidget *w : m_toolViewBand)
            w->setVisible(false);
    }
}
