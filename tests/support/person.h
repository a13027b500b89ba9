#pragma once
// What a person does in the real window under the X server, and what they see:
// the real pointer and keys through xdotool, the window read through the
// controls' object names only.
#include <QString>

#include "demoserver.h"
#include "e2e.h"

namespace person {

// The window's browser named `name` ("wbBro1", "wbBro2").
WebEngineBrowser *browser(const RealWindowFixture &fx, const QString &name = QStringLiteral("wbBro1"));
// True once the browser shows the fully loaded document of an address
// containing `part`, and reports that address as its own.
bool arrived(const RealWindowFixture &fx, const QString &part, int timeoutMs = 10000,
             const QString &name = QStringLiteral("wbBro1"));
// A real click at the middle of the control.
bool clickOn(const QWidget *control, int button = 1);
bool clickOn(const RealWindowFixture &fx, const QString &name);
// Rests the real pointer on the main page's element with the id and waits
// until the status box shows `expectedStatus`.
bool hoverLink(const RealWindowFixture &fx, const QString &elementId, const QString &expectedStatus);
// Hovers the member link "m<id>" whose address is `profile` and presses F1.
bool capture(const RealWindowFixture &fx, const QString &id, const QString &profile);
// Clicks into the text box, selects its text and types over it with real keys.
bool typeInto(const RealWindowFixture &fx, const QString &box, const QString &text);
// The friend queue as the list shows it.
QStringList queue(const RealWindowFixture &fx);
// The page in `b` asks `server` for a marker of its own after the action under
// test; true once that request has arrived. By then whatever the action would
// have sent or opened has had its chance.
bool markerArrives(WebEngineBrowser *b, const DemoServer &server);

}  // namespace person
