/*
 * Acts on the program's window with real pointer and key input and reads the outcome from its
 * widgets and pages. Controls are looked up by object name in the fixture. An action counts as
 * done only when its visible effect shows: hoverLink() waits for the status text, capture() builds
 * on it and waits for the counter, typeInto() waits for the typed text. Each wait has a time limit
 * and gives false when it runs out.
 */
#include "person.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace person {

WebEngineBrowser *browser(const RealWindowFixture &fx, const QString &name) {
    return fx.find<WebEngineBrowser>(name);
}

bool arrived(const RealWindowFixture &fx, const QString &part, int timeoutMs, const QString &name) {
    // The view's url() changes as soon as a navigation is asked for, so the
    // document itself is asked.
    WebEngineBrowser *b = browser(fx, name);
    return QTest::qWaitFor(
        [&] {
            const QStringList state =
                RealWindowFixture::runJs(b, QStringLiteral("location.href + '\\n' + document.readyState"),
                                         2000)
                    .toString()
                    .split(u'\n');
            // A script that returned nothing splits into one part, not two, and counts as not
            // arrived yet. As part is matched anywhere in the address, it should not also occur in
            // the address of the page being left.
            return state.size() == 2 && state[0].contains(part) && state[1] == QLatin1String("complete") &&
                   !b->view()->page()->isLoading() && b->LocationURL() == state[0];
        },
        timeoutMs);
}

bool clickOn(const QWidget *control, int button) {
    return xdo::moveTo(control->mapToGlobal(control->rect().center())) && xdo::click(button);
}

bool clickOn(const RealWindowFixture &fx, const QString &name) {
    return clickOn(fx.find<QWidget>(name));
}

bool hoverLink(const RealWindowFixture &fx, const QString &elementId, const QString &expectedStatus) {
    WebEngineBrowser *b = browser(fx);
    const QVariantList r =
        RealWindowFixture::runJs(b, QStringLiteral("(function(){var e=document.getElementById('%1');"
                                                   "if(!e)return [];var r=e.getBoundingClientRect();"
                                                   "return [r.left+r.width/2, r.top+r.height/2];})()")
                                        .arg(elementId))
            .toList();
    // The script returns an empty list when the page has no such element.
    if (r.size() != 2)
        return false;
    const QPoint target = b->view()->mapToGlobal(QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())));
    // Two moves, so the page sees motion even when the pointer already rests there.
    if (!xdo::moveTo(target + QPoint(4, 0)) || !xdo::moveTo(target))
        return false;
    auto *status = fx.find<QLineEdit>(QStringLiteral("txtST"));
    return QTest::qWaitFor([&] { return status->text() == expectedStatus; }, 5000);
}

bool capture(const RealWindowFixture &fx, const QString &id, const QString &profile) {
    auto *count = fx.find<QLabel>(QStringLiteral("lblCount"));
    // Read before the key is pressed, so that the change can be seen: a count of 3 must become
    // exactly 4.
    const QString expected = QString::number(count->text().toInt() + 1);
    if (!hoverLink(fx, QStringLiteral("m") + id, profile) || !xdo::key(QStringLiteral("F1")))
        return false;
    return QTest::qWaitFor([&] { return count->text() == expected; }, 5000);
}

bool typeInto(const RealWindowFixture &fx, const QString &box, const QString &text) {
    auto *edit = fx.find<QLineEdit>(box);
    if (!clickOn(edit) || !QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000))
        return false;
    // The "--" ends xdotool's options, so a text that begins with a hyphen is typed, not parsed.
    if (!xdo::key(QStringLiteral("ctrl+a")) ||
        !xdo::run({QStringLiteral("type"), QStringLiteral("--"), text}))
        return false;
    return QTest::qWaitFor([&] { return edit->text() == text; }, 5000);
}

QStringList queue(const RealWindowFixture &fx) {
    auto *list = fx.find<QListWidget>(QStringLiteral("lstOne"));
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

bool markerArrives(WebEngineBrowser *b, const DemoServer &server) {
    // Counts on through the whole test run, so each marker has a path of its own and an earlier
    // request can't pass for this one.
    static int markers = 0;
    const QString path = QStringLiteral("/net/marker?%1").arg(++markers);
    // The path has no host, so it goes to the origin of the page in b, which must therefore come
    // from server. The closing "true" gives the script a plain result in place of the promise from
    // fetch.
    RealWindowFixture::runJs(b, QStringLiteral("fetch('%1'); true").arg(path));
    return QTest::qWaitFor([&] { return server.requests().contains(path); }, 10000);
}

}  // namespace person
