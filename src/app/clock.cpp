// The usage clock: one tick a second while the window isn't minimised.
#include <QLabel>

#include "app/clock_rules.h"
#include "app/vtpro3.h"

void VTPro3::Timer1_Timer() {
    const usageclock::Captions next = usageclock::tick({Label1->text(), Label2->text()});
    Label2->setText(next.minutes);
    Label1->setText(next.seconds);
}
