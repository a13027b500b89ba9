#pragma once
// Driving the real browser adaptor's page as a person does, for the
// end-to-end tests: what the page shows, real clicks on its elements and real
// typing into its fields (xdotool), and the real boxes on the screen answered
// with real keys.
#include <QLineEdit>
#include <QPoint>
#include <QSslConfiguration>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "e2e.h"

namespace page {

QVariant js(WebEngineBrowser *b, const QString &script);
// The document shown: its address once it is fully loaded, else empty.
QString shownDocument(WebEngineBrowser *b);
bool arrivedAt(WebEngineBrowser *b, const QString &url, int timeoutMs = 10000);
// Middle of the element with `id` on the screen.
std::optional<QPoint> elementCentre(WebEngineBrowser *b, const QString &id);
// A real click on the element with `id`.
bool clickElement(WebEngineBrowser *b, const QString &id);
// A real click into the text field `id` and real typing into it.
bool typeInto(WebEngineBrowser *b, const QString &id, const QString &text);
// A real click at the middle of a control of the window.
bool clickOn(const QWidget *control);
// A real click into an address box, Ctrl+A and real typing over its text.
bool typeIntoBox(QLineEdit *box, const QString &text);

// A TLS set-up for a test server with a self-signed certificate for
// `commonName` made by openssl in `folder` (no authority vouches for it).
bool selfSignedTls(const QString &folder, const QString &commonName, QSslConfiguration *tls);

// The box that is up and active (modal), or null.
QWidget *activeBox();
// Calls `take` with the next modal box once it is up and active; it is
// watched for from the event loop, so also from inside the box's own loop.
void whenBoxShows(QObject *context, std::function<void(QWidget *)> take);

}  // namespace page

// The adaptor alone in a window of its own, shown and active, with an empty
// history; silent as the program makes its browsers.
class LoneBrowser {
public:
    // Null `dialogs`: the real boxes.
    explicit LoneBrowser(PageDialogs *dialogs);
    ~LoneBrowser();
    WebEngineBrowser *b = nullptr;
    std::unique_ptr<QWidget> host;
    bool load(const QString &address);
};
