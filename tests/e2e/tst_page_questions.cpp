// The page's own questions and the engine's question before a form is sent
// again, on the real engine with small local pages: a form posted once is not
// sent again on Refresh unless the person says Yes; every box a person asks
// for by clicking is shown, the check box stops a page's boxes, loops are
// answered unseen; permission requests are refused at once; a box shows no
// more than the screen holds, with its buttons on it.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "demoserver.h"
#include "pagedriver.h"

using namespace page;

class TestPageQuestions : public QObject {
    Q_OBJECT
    DemoServer server;
    ScriptedPageDialogs dialogs;
    std::unique_ptr<LoneBrowser> lone;
    WebEngineBrowser *b = nullptr;

    QString url(const QString &path) const { return server.url(path); }
    void fresh(PageDialogs *d) {
        b = nullptr;
        lone.reset();
        lone = std::make_unique<LoneBrowser>(d);
        b = lone->b;
    }
    int posts() const { return server.requests().count(QStringLiteral("POST /net/test/post")); }
    QStringList kinds() const {
        QStringList k;
        for (const auto &s : dialogs.shown)
            k << s.kind + (s.offeredStop ? QStringLiteral("+stop") : QString());
        return k;
    }
    // Posts a comment through the page's form with a real click and real typing.
    bool postComment() {
        return lone->load(url(QStringLiteral("/net/test/post"))) &&
               typeInto(b, QStringLiteral("text"), QStringLiteral("hello")) &&
               clickElement(b, QStringLiteral("send")) &&
               QTest::qWaitFor([&] { return posts() == 1; }, 10000) &&
               arrivedAt(b, url(QStringLiteral("/net/test/post"))) &&
               js(b, QStringLiteral("document.getElementById('posted').textContent")).toString() ==
                   QLatin1String("hello");
    }
    // A request made after everything before it, so that the server's log
    // shows whether anything else came first.
    bool fence(const QString &name) {
        js(b, QStringLiteral("fetch('/net/help?%1'), true").arg(name));
        return QTest::qWaitFor(
            [&] { return server.requests().contains(QStringLiteral("/net/help?") + name); }, 10000);
    }

private slots:
    void initTestCase() { QVERIFY(server.start(280)); }
    void init() {
        server.reset();
        dialogs = ScriptedPageDialogs();
        fresh(&dialogs);
    }
    void cleanup() {
        b = nullptr;
        lone.reset();
    }

    // Refresh on what a POST produced asks first; No sends nothing and leaves
    // the page as it is, Yes sends the form exactly once more.
    void refreshAfterPostAsks() {
        QVERIFY(postComment());
        QVERIFY(js(b, QStringLiteral("window.kept = 'still here', true")).toBool());

        dialogs.resendAnswers = {false};
        b->Refresh();
        QCOMPARE(kinds(), QStringList{QStringLiteral("resend")});
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("127.0.0.1"));
        QVERIFY(fence(QStringLiteral("after-no")));
        QCOMPARE(posts(), 1);
        QCOMPARE(js(b, QStringLiteral("window.kept")).toString(), QStringLiteral("still here"));

        dialogs.resendAnswers = {true};
        b->Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(posts(), 2, 10000);
        QVERIFY(arrivedAt(b, url(QStringLiteral("/net/test/post"))));
        QVERIFY(fence(QStringLiteral("after-yes")));
        QCOMPARE(posts(), 2);
        QCOMPARE(server.actions().count(QStringLiteral("posted hello")), 2);
        QCOMPARE(dialogs.shown.size(), 2);

        // A page fetched with GET is loaded again without a question.
        QVERIFY(lone->load(url(QStringLiteral("/net/help"))));
        QCOMPARE(posts(), 2);
        b->Refresh();
        QTRY_COMPARE(server.requests().count(QStringLiteral("/net/help")), 2);
        QCOMPARE(dialogs.shown.size(), 2);
    }

    // The same with the real box on the screen and real keys: Enter takes
    // the default, No; Alt+Y sends again.
    void realResendBox() {
        fresh(nullptr);
        QVERIFY(postComment());
        QString text;
        auto answer = [&](const QString &keys) {
            whenBoxShows(this, [&, keys](QWidget *box) {
                text = box->findChild<QLabel *>(QStringLiteral("text"))->text();
                xdo::key(keys);
            });
        };
        answer(QStringLiteral("Return"));
        b->Refresh();
        QCOMPARE(text, QStringLiteral("This page was the result of sending a form. Send it again?"));
        QVERIFY(fence(QStringLiteral("after-enter")));
        QCOMPARE(posts(), 1);

        answer(QStringLiteral("alt+y"));
        b->Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(posts(), 2, 10000);
    }

    // Four confirms, each asked for by a real click: all four are shown, the
    // check box from the second on.
    void clickedConfirmsAreAllShown() {
        QVERIFY(lone->load(url(QStringLiteral("/net/test/dialogs"))));
        dialogs.confirmAnswers = {true, false, true, false};
        const QStringList results{"true", "false", "true", "false"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(clickElement(b, QStringLiteral("confirm")));
            QTRY_COMPARE(dialogs.shown.size(), i + 1);
            QTRY_COMPARE(js(b, QStringLiteral("document.getElementById('result').textContent")).toString(),
                         results[i]);
            js(b, QStringLiteral("document.getElementById('result').textContent = '', true"));
        }
        QCOMPARE(kinds(), (QStringList{"confirm", "confirm+stop", "confirm+stop", "confirm+stop"}));
    }

    // Ticked, the page's further boxes are answered unseen (confirm No)
    // until the program opens a page again.
    void checkBoxStopsThePage() {
        QVERIFY(lone->load(url(QStringLiteral("/net/test/dialogs"))));
        dialogs.stopTicks = {true};
        const QString result = QStringLiteral("document.getElementById('result').textContent");
        for (const char *expected : {"true", "true", "false"}) {
            js(b, QStringLiteral("document.getElementById('result').textContent = '', true"));
            QVERIFY(clickElement(b, QStringLiteral("confirm")));
            QTRY_COMPARE(js(b, result).toString(), QString::fromLatin1(expected));
        }
        QCOMPARE(kinds(), (QStringList{"confirm", "confirm+stop"}));
        QVERIFY(clickElement(b, QStringLiteral("prompt")));
        QTRY_COMPARE(js(b, result).toString(), QStringLiteral("null"));
        QCOMPARE(dialogs.shown.size(), 2);

        QVERIFY(lone->load(url(QStringLiteral("/net/test/dialogs?again"))));
        QVERIFY(clickElement(b, QStringLiteral("confirm")));
        QTRY_COMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown[2].offeredStop, false);
    }

    // A loop of six alerts: three are shown, the rest and the confirm and
    // prompt right after them are answered unseen; a Refresh shows three again.
    void alertLoopIsAnsweredUnseen() {
        QVERIFY(lone->load(url(QStringLiteral("/net/test/alerts?count=6"))));
        const QString done = QStringLiteral("document.getElementById('done').textContent");
        QTRY_COMPARE(js(b, done).toString(), QStringLiteral("6"));
        QCOMPARE(js(b, QStringLiteral("document.getElementById('after').textContent")).toString(),
                 QStringLiteral("false null"));
        QCOMPARE(kinds(), (QStringList{"alert", "alert+stop", "alert+stop"}));
        dialogs.shown.clear();
        b->Refresh();
        QTRY_COMPARE(dialogs.shown.size(), 3);
        QTRY_COMPARE(js(b, done).toString(), QStringLiteral("6"));
        QCOMPARE(dialogs.shown.size(), 3);
    }

    // Geolocation and notifications are refused at once, unasked.
    void permissionsAreDenied() {
        QVERIFY(lone->load(url(QStringLiteral("/net/test/dialogs"))));
        js(b, QStringLiteral("window.geo = 'waiting';"
                             "navigator.geolocation.getCurrentPosition(function () { geo = 'granted'; },"
                             "  function (e) { geo = 'denied ' + e.code; });"
                             "window.note = 'waiting';"
                             "Notification.requestPermission().then(function (p) { note = p; }); true"));
        QTRY_COMPARE(js(b, QStringLiteral("geo")).toString(), QStringLiteral("denied 1"));
        QTRY_COMPARE(js(b, QStringLiteral("note")).toString(), QStringLiteral("denied"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The real box: 200 000 lines show as what fits the screen, ending in an
    // ellipsis, with OK on the screen; a short alert's box is wide enough for
    // its caption.
    void realBoxFitsTheScreen() {
        fresh(nullptr);
        QVERIFY(lone->load(url(QStringLiteral("/net/test/dialogs"))));
        const QRect screen = b->screen()->availableGeometry();
        struct Seen {
            QRect frame, ok;
            QString text;
            int width = 0, captionWidth = 0;
        } seen;
        auto measure = [&] {
            whenBoxShows(this, [&](QWidget *box) {
                auto *ok = box->findChild<QPushButton *>();
                seen = {box->frameGeometry(), QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()),
                        box->findChild<QLabel *>(QStringLiteral("text"))->text(), box->width(),
                        box->fontMetrics().horizontalAdvance(box->windowTitle())};
                xdo::key(QStringLiteral("Return"));
            });
        };
        measure();
        js(b, QStringLiteral("setTimeout(function () { alert(Array(200000).fill('line').join('\\n')); "
                             "document.title = 'answered'; }, 0), true"));
        QTRY_COMPARE_WITH_TIMEOUT(js(b, QStringLiteral("document.title")).toString(),
                                  QStringLiteral("answered"), 20000);
        QVERIFY2(screen.contains(seen.frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(seen.frame.x())
                                                             .arg(seen.frame.y())
                                                             .arg(seen.frame.width())
                                                             .arg(seen.frame.height())));
        QVERIFY(screen.contains(seen.ok));
        QVERIFY(seen.text.count(u'\n') < 200);
        QVERIFY(seen.text.endsWith(QChar(0x2026)));

        measure();
        js(b, QStringLiteral("setTimeout(function () { alert('1'); document.title = 'short'; }, 0), true"));
        QTRY_COMPARE_WITH_TIMEOUT(js(b, QStringLiteral("document.title")).toString(), QStringLiteral("short"),
                                  20000);
        QCOMPARE(seen.text, QStringLiteral("1"));
        QVERIFY2(seen.width >= seen.captionWidth + 100, qPrintable(QString::number(seen.width)));
    }
};

QTEST_MAIN(TestPageQuestions)
#include "tst_page_questions.moc"
