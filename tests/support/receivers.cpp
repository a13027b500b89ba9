/*
 * Drives a window's controls to collect where its texts ended up, and works out the same record
 * for a startup that stopped at a given text, so that a test can compare the two. The reading side
 * takes box contents, browser navigations and the last queue entry; the expected side indexes a
 * list of seven texts. Reading leaves traces: the main browser may have navigated and the queue
 * may be one entry longer.
 */
#include "receivers.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "fakes.h"

namespace {

const QString kProfileLink = QStringLiteral("http://net.test/profile?friendid=4242");

// Where a click on the button sends the main browser.
QString destinationOf(WindowFixture &fx, const char *button) {
    // The count taken before the click cuts off older navigations, so a click that leads nowhere
    // gives an empty string. If one click records several, the last is the destination.
    const qsizetype before = fx.main()->navigations().size();
    QTest::mouseClick(fx.find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
    const QStringList after = fx.main()->navigations().mid(before);
    return after.isEmpty() ? QString() : after.last();
}

}  // namespace

QStringList usualTexts(const QString &base) {
    return {base + QStringLiteral("/net/addfriend?friendID="),
            base + QStringLiteral("/net/comment?friendID="),
            base + QStringLiteral("/net/message?friendID="),
            base + QStringLiteral("/net/home"),
            QStringLiteral("friendid="),
            QStringLiteral("8"),
            base + QStringLiteral("/net/search")};
}

QStringList remotePaths() {
    return {"/texts/vttxtadd.txt", "/texts/vttxtcmt.txt", "/texts/vttxtmsg.txt",   "/texts/vttxthom.txt",
            "/texts/frid.txt",     "/texts/nmbro2.txt",   "/texts/VTTXTgoogle.txt"};
}

Receivers Receivers::read(WindowFixture &fx) {
    Receivers r;
    r.add = fx.find<QLineEdit>(QStringLiteral("txt1st"))->text();
    r.comment = fx.find<QLineEdit>(QStringLiteral("txt2nd"))->text();
    r.message = fx.find<QLineEdit>(QStringLiteral("txt3rd"))->text();
    r.home = destinationOf(fx, "cmdHome");
    r.search = destinationOf(fx, "cmdGoogle");

    auto *queue = fx.find<QListWidget>(QStringLiteral("lstOne"));
    // The queue may hold entries already, so only a count that grew shows that this trigger added
    // one; otherwise captured stays empty.
    const int before = queue->count();
    // The hover comes first, because the command works on the link under the pointer.
    fx.main()->hover(kProfileLink);
    fx.trigger(QStringLiteral("mnuNumbers"));
    if (queue->count() > before)
        r.captured = queue->item(queue->count() - 1)->text();
    return r;
}

Receivers Receivers::expected(const QString &base, int failedAt) {
    const QStringList texts = usualTexts(base);
    // Text n (1-based) reached its receiver.
    auto applied = [failedAt](int n) { return failedAt == 0 || n < failedAt; };
    // With failedAt 6, texts 1 to 5 count as applied: the three boxes and home are filled, search
    // is empty and captured is "riendid=4242".
    Receivers r;
    r.add = applied(1) ? texts[0] : QString();
    r.comment = applied(2) ? texts[1] : QString();
    r.message = applied(3) ? texts[2] : QString();
    r.home = applied(4) ? texts[3] : QString();
    r.search = applied(7) ? texts[6] : QString();
    // The marker "friendid=" with the offset 8 cuts the ID right after it;
    // with the offset still 0 the cut starts one character into the marker.
    if (applied(5))
        r.captured = applied(6) ? QStringLiteral("4242") : QStringLiteral("riendid=4242");
    return r;
}

char *toString(const Receivers &r) {
    const QString text =
        QStringLiteral("add=%1 | comment=%2 | message=%3 | home=%4 | search=%5 | captured=%6")
            .arg(r.add, r.comment, r.message, r.home, r.search, r.captured);
    // QCOMPARE frees the returned text with delete[], so it has to be a copy made by qstrdup.
    return qstrdup(text.toUtf8().constData());
}
