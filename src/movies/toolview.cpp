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
    // Shown and hidden in this order; the composer's hidden text box stays hidden.
    const QList<QWidget *> band{wbBro2,  txtURL2,  cmdGo2,  lblFF,   lblText,
                                cboFont, cboColor, cboSize, cmdCopy, swfTwo};

    if (!mnuVTTool->isChecked()) {
        // A height the browser refuses (below zero) leaves it as it was.
        twips::setHeight(wbBro1, toolview::heightOn(twips::height(wbBro1)));
        for (const layout::BandRow &row : layout::kBand)
            twips::setTop(bandControl(row.control), layout::lowerEdge(twips::height(wbBro1)) + row.offset);
        twips::setWidth(wbBro2, layout::smallBrowserWidth(windowWidthTwips()));
        mnuVTTool->setChecked(true);
        for (QWidget *w : band)
            w->setVisible(true);
    } else {
        // Switching off moves nothing: the hidden controls keep their places.
        twips::setHeight(wbBro1, toolview::heightOff(twips::height(wbBro1)));
        mnuVTTool->setChecked(false);
        for (QWidget *w : band)
            w->setVisible(false);
    }
}
