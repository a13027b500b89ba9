/*
 * Keeps one server for the whole test class and replaces the window fixture at each start, with w
 * pointing to the current window.
 */
#include "endtoendtest.h"

#include <QWebEngineView>

EndToEndTest::EndToEndTest(QString home, Window window) : m_home(std::move(home)), m_window(window) {}

void EndToEndTest::initTestCase() {
    QVERIFY(server.start(600));
    if (m_window == Window::Shared)
        QVERIFY(startWindow());
}

void EndToEndTest::cleanupTestCase() {
    fx.reset();
    w = nullptr;
}

VTPro3 *EndToEndTest::startWindow(std::function<MoviePanel *(const MovieSettings &, QWidget *)> moviePanels) {
    fx.reset();
    // "/net/home" gets the server's address in front; a home without a leading slash is used as it
    // stands.
    fx = std::make_unique<RealWindowFixture>(server.baseUrl(),
                                             m_home.startsWith(u'/') ? server.url(m_home) : m_home);
    fx->newMoviePanel = std::move(moviePanels);
    // start() hands newMoviePanel to the window, so it must be set before.
    w = fx->start();
    return w;
}

bool EndToEndTest::clickOn(const QWidget *control, int button) {
    return xdo::moveTo(control->mapToGlobal(control->rect().center())) && xdo::click(button);
}

bool EndToEndTest::clickIntoPage() {
    QWebEngineView *view = fx->main()->view();
    if (!xdo::moveTo(view->mapToGlobal(QPoint(view->width() - 40, view->height() - 40))) || !xdo::click(1))
        return false;
    // Focus can reach the page after the click has returned, so the page is asked repeatedly.
    return QTest::qWaitFor(
        [this] {
            return RealWindowFixture::runJs(fx->main(), QStringLiteral("document.hasFocus()")).toBool();
        },
        10000);
}
