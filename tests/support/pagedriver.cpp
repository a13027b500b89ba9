/*
 * Works a real web engine page with the pointer and keys through xdo, then asks the page or the
 * widget whether the input took effect. An element is found by a script that returns its place in
 * the page, which the view maps to the screen for the click. The waits keep the event loop running
 * and end in false at their time limit. The functions hold no state between calls; LoneBrowser
 * supplies a browser in a window of its own for them to work on.
 */
#include "pagedriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace page {

QVariant js(WebEngineBrowser *b, const QString &script) {
    return RealWindowFixture::runJs(b, script);
}

// Three things must agree: the engine is not loading, the document is complete, and the adaptor
// reports the address the page itself gives. During a navigation they can differ for a while, and
// the result is empty until they match.
QString shownDocument(WebEngineBrowser *b) {
    if (b->view()->page()->isLoading())
        return {};
    const QString href =
        js(b, QStringLiteral("document.readyState === 'complete' ? location.href : ''")).toString();
    return href == b->LocationURL() ? href : QString();
}

bool arrivedAt(WebEngineBrowser *b, const QString &url, int timeoutMs) {
    return QTest::qWaitFor([&] { return shownDocument(b) == url; }, timeoutMs);
}

// The rectangle is relative to the visible part of the page, so scrolling is accounted for, but an
// element scrolled out of sight gives a point outside the view. Left 10, width 100, top 20 and
// height 30 give (60, 35) in the view. Page units are taken as widget units, which holds at zoom
// factor 1.
std::optional<QPoint> elementCentre(WebEngineBrowser *b, const QString &id) {
    const QVariantList r =
        js(b,
           QStringLiteral("(function(){var e=document.getElementById('%1'); if(!e) return [];"
                          "var r=e.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2];})()")
               .arg(id))
            .toList();
    if (r.size() != 2)
        return std::nullopt;
    return b->view()->mapToGlobal(QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())));
}

bool clickElement(WebEngineBrowser *b, const QString &id) {
    const std::optional<QPoint> at = elementCentre(b, id);
    // Coming in from two pixels to the right makes the pointer move even if it already rests on
    // the target.
    return at && xdo::moveTo(*at + QPoint(2, 0)) && xdo::moveTo(*at) && xdo::click(1);
}

bool typeInto(WebEngineBrowser *b, const QString &id, const QString &text) {
    if (!clickElement(b, id))
        return false;
    const QString focused =
        QStringLiteral("document.activeElement && document.activeElement.id === '%1'").arg(id);
    // The click reaches the page some time later; keys sent before the field has the focus would
    // go elsewhere.
    if (!QTest::qWaitFor([&] { return js(b, focused).toBool(); }, 5000))
        return false;
    if (!xdo::run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}))
        return false;
    const QString value = QStringLiteral("document.getElementById('%1').value").arg(id);
    // The whole value is compared and nothing is cleared first, so the field has to be empty
    // beforehand.
    return QTest::qWaitFor([&] { return js(b, value).toString() == text; }, 5000);
}

// *tls stays untouched when openssl fails or a file can't be opened, but is already overwritten
// when the final check fails.
bool selfSignedTls(const QString &folder, const QString &commonName, QSslConfiguration *tls) {
    const QDir dir(folder);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   dir.filePath(QStringLiteral("cert.pem"))});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile certFile(dir.filePath(QStringLiteral("cert.pem"))),
        keyFile(dir.filePath(QStringLiteral("key.pem")));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *tls = QSslConfiguration::defaultConfiguration();
    tls->setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
    tls->setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    // Qt gives null objects for PEM data it can't read, not an error, hence this check.
    return !tls->localCertificate().isNull() && !tls->privateKey().isNull();
}

bool clickOn(const QWidget *control) {
    return xdo::moveTo(control->mapToGlobal(control->rect().center())) && xdo::click(1);
}

bool typeIntoBox(QLineEdit *box, const QString &text) {
    return clickOn(box) && QTest::qWaitFor([&] { return box->hasFocus(); }, 5000) &&
           xdo::key(QStringLiteral("ctrl+a")) &&
           xdo::run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text}) &&
           QTest::qWaitFor([&] { return box->text() == text; }, 5000);
}

// A modal box can exist before the window system has activated it, and keys sent that early would
// miss it.
QWidget *activeBox() {
    QWidget *box = QApplication::activeModalWidget();
    return box && box->isActiveWindow() ? box : nullptr;
}

void whenBoxShows(QObject *context, std::function<void(QWidget *)> take) {
    // As a child of context the timer goes with it, and take is then never called.
    auto *timer = new QTimer(context);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, take] {
        QWidget *box = activeBox();
        if (!box || !box->isVisible())
            return;
        // Stopped before take runs, since take may enter an event loop, where another tick would
        // call it a second time.
        timer->stop();
        timer->deleteLater();
        take(box);
    });
    timer->start();
}

}  // namespace page

LoneBrowser::LoneBrowser(PageDialogs *dialogs) {
    host = std::make_unique<QWidget>();
    host->resize(640, 520);
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    b = new WebEngineBrowser(host.get(), dialogs);
    b->setSilent(true);
    layout->addWidget(b);
    host->show();
    host->activateWindow();
    if (!QTest::qWaitForWindowActive(host.get(), 10000))
        qWarning("browser window not active");
}

LoneBrowser::~LoneBrowser() {
    // The browser is a child of host and is deleted with it, so the pointer is cleared, not
    // deleted.
    b = nullptr;
    host.reset();
}

// The comparison is exact, so the address must be written as the page reports it: one that ends at
// the port, without the final slash, never matches and runs into the time limit.
bool LoneBrowser::load(const QString &address) {
    b->Navigate(address);
    return page::arrivedAt(b, address);
}
