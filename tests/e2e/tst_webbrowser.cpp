// The real browser adaptor on small local pages that behave like real sites:
// a guarded form can't hold the browser, the page's own questions reach the
// person (and a self-reloading alert loop can't hold the window), Back and Forward over
// in-page steps, a renderer crash; then the same in the real window, and a
// sign-in that outlives a restart of the real program.
#include <sys/stat.h>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>

#include "demoserver.h"
#include "e2e.h"
#include "pagedriver.h"
#include "person.h"

#ifndef VT_PROGRAM_PATH
#error "VT_PROGRAM_PATH must name the program"
#endif

using page::arrivedAt;
using page::clickElement;
using page::clickOn;
using page::elementCentre;
using page::js;
using page::shownDocument;
using page::typeInto;

class TestWebBrowser : public QObject {
    Q_OBJECT
    DemoServer server;
    // The adaptor under test, alone in a window of its own.
    std::unique_ptr<QWidget> host;
    WebEngineBrowser *b = nullptr;
    ScriptedPageDialogs dialogs;

    QString url(const QString &pathAndQuery) const { return server.url(pathAndQuery); }

    // A fresh adaptor with an empty history, shown and active.
    void makeBrowser(PageDialogs *pageDialogs) {
        b = nullptr;
        host.reset();
        host = std::make_unique<QWidget>();
        host->resize(640, 520);
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        b = new WebEngineBrowser(host.get(), pageDialogs);
        b->setSilent(true);
        layout->addWidget(b);
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get(), 10000));
    }
    bool load(const QString &address) {
        b->Navigate(address);
        return arrivedAt(b, address);
    }
    int requestsFor(const QString &pathAndQuery) const { return server.requests().count(pathAndQuery); }
    bool markerArrives(WebEngineBrowser *b) const { return person::markerArrives(b, server); }
    // Rests the real pointer on a test member's link in the window's main
    // browser until the status box shows its address.
    bool hoverMember(const RealWindowFixture &fx, const QString &id) const {
        const std::optional<QPoint> link =
            elementCentre(fx.find<WebEngineBrowser>(QStringLiteral("wbBro1")), QStringLiteral("m") + id);
        // Two moves, so the page sees motion even when the pointer already rests there.
        if (!link || !xdo::moveTo(*link + QPoint(3, 0)) || !xdo::moveTo(*link))
            return false;
        auto *status = fx.find<QLineEdit>(QStringLiteral("txtST"));
        const QString expected = url(QStringLiteral("/net/profile?friendid=") + id);
        return QTest::qWaitFor([&] { return status->text() == expected; }, 5000);
    }

private slots:
    void initTestCase() { QVERIFY(server.start(280)); }
    void init() {
        server.reset();
        dialogs = ScriptedPageDialogs();
        makeBrowser(&dialogs);
    }
    void cleanup() {
        b = nullptr;
        host.reset();
    }

    // After a real click and real typing the page asks the engine to keep it;
    // every way of leaving still leaves, and nothing is asked.
    void guardedPageIsLeft_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("lands");
        QTest::newRow("Navigate") << "Navigate"
                                  << "/net/home";
        QTest::newRow("Back") << "Back"
                              << "/net/help";
        QTest::newRow("Refresh") << "Refresh"
                                 << "/net/test/guard";
        QTest::newRow("a link of the page") << "link"
                                            << "/net/help";
    }
    void guardedPageIsLeft() {
        QFETCH(QString, how);
        QFETCH(QString, lands);
        QVERIFY(load(url(QStringLiteral("/net/help"))));
        QVERIFY(load(url(QStringLiteral("/net/test/guard"))));
        QVERIFY(typeInto(b, QStringLiteral("note"), QStringLiteral("unsaved words")));
        server.reset();

        if (how == QLatin1String("Navigate"))
            b->Navigate(url(QStringLiteral("/net/home")));
        else if (how == QLatin1String("Back"))
            QVERIFY(b->GoBack());
        else if (how == QLatin1String("Refresh"))
            b->Refresh();
        else
            QVERIFY(clickElement(b, QStringLiteral("away")));

        // Back may take the page from the cache; the others ask the server.
        if (how != QLatin1String("Back"))
            QVERIFY2(QTest::qWaitFor([&] { return requestsFor(lands) == 1; }, 10000), qPrintable(how));
        QVERIFY(arrivedAt(b, url(lands)));
        QCOMPARE(js(b, QStringLiteral("document.getElementById('note') ? "
                                      "document.getElementById('note').value : 'left'"))
                     .toString(),
                 how == QLatin1String("Refresh") ? QString() : QStringLiteral("left"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Not silent, the engine's question goes to the person, who may stay.
    void notSilentPutsTheQuestion() {
        b->setSilent(false);
        QVERIFY(load(url(QStringLiteral("/net/test/guard"))));
        QVERIFY(typeInto(b, QStringLiteral("note"), QStringLiteral("words")));
        dialogs.confirmAnswers = {false};
        const int homeBefore = requestsFor(QStringLiteral("/net/home"));
        b->Navigate(url(QStringLiteral("/net/home")));
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("confirm"));
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("127.0.0.1"));
        QVERIFY(markerArrives(b));
        QCOMPARE(requestsFor(QStringLiteral("/net/home")), homeBefore);
        QCOMPARE(shownDocument(b), url(QStringLiteral("/net/test/guard")));
        QCOMPARE(js(b, QStringLiteral("document.getElementById('note').value")).toString(),
                 QStringLiteral("words"));
    }

    // Each question of the page is put with the page's host as the caption
    // and the answer goes back to the page.
    void pageQuestionsReachThePerson_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer");  // "OK", "Cancel", "=typed text", or "" for none
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        const QString confirm = QStringLiteral("String(confirm('Send it?'))");
        const QString prompt = QStringLiteral("JSON.stringify(prompt('Your name?', 'Avery'))");
        QTest::newRow("alert") << "alert('Saved.'), 'returned'"
                               << ""
                               << "alert"
                               << "Saved."
                               << "returned";
        QTest::newRow("confirm OK") << confirm << "OK"
                                    << "confirm"
                                    << "Send it?"
                                    << "true";
        QTest::newRow("confirm Cancel") << confirm << "Cancel"
                                        << "confirm"
                                        << "Send it?"
                                        << "false";
        QTest::newRow("prompt typed") << prompt << "=Blake"
                                      << "prompt"
                                      << "Your name?"
                                      << "\"Blake\"";
        QTest::newRow("prompt as suggested") << prompt << ""
                                             << "prompt"
                                             << "Your name?"
                                             << "\"Avery\"";
        QTest::newRow("prompt emptied") << prompt << "="
                                        << "prompt"
                                        << "Your name?"
                                        << "\"\"";
        QTest::newRow("prompt Cancel") << prompt << "Cancel"
                                       << "prompt"
                                       << "Your name?"
                                       << "null";
    }
    void pageQuestionsReachThePerson() {
        QFETCH(QString, script);
        QFETCH(QString, answer);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, result);
        if (answer == QLatin1String("OK") || answer == QLatin1String("Cancel")) {
            dialogs.confirmAnswers = {answer == QLatin1String("OK")};
            dialogs.promptAnswers = {std::nullopt};
        } else if (answer.startsWith(u'=')) {
            dialogs.promptAnswers = {answer.mid(1)};
        }
        QVERIFY(load(url(QStringLiteral("/net/test/dialogs"))));
        QCOMPARE(js(b, script).toString(), result);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, kind);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("127.0.0.1"));
        QCOMPARE(dialogs.shown[0].text, text);
    }

    // A page that alerts and loads itself again, over and over: its own
    // loads start no new count, so its second box already carries the check
    // box, and once ticked the page asks no more through all its reloads.
    void selfReloadingAlertLoopIsCut() {
        dialogs.stopTicks = {true};
        QVERIFY(load(url(QStringLiteral("/net/test/alertreload?left=6"))));
        QVERIFY(arrivedAt(b, url(QStringLiteral("/net/test/alertreload?left=0"))));
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].text, QStringLiteral("Left 5"));
        QVERIFY(dialogs.shown[1].offeredStop);
        // Opened again by the program, the page may ask again.
        dialogs.stopTicks = {};
        QVERIFY(load(url(QStringLiteral("/net/test/alertreload?left=1"))));
        QVERIFY(arrivedAt(b, url(QStringLiteral("/net/test/alertreload?left=0"))));
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown[2].text, QStringLiteral("Left 1"));
    }

    // Back xN and Forward over fragment and pushState steps, as in the window:
    // N steps in a row without waiting, each standing alone.
    void historyOverInPageSteps_data() {
        // Steps from a fresh browser, each with the document it lands on:
        // "load <path>" (Navigate), "#one" (a real click on the fragment
        // link), "push a" (a button that calls pushState), "back N", "forward".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lands");
        const QString A = QStringLiteral("/net/test/history");
        QTest::newRow("fragments, Back x1") << QStringList{"load " + A, "#one", "#three", "back 1"}
                                            << QStringList{A, A + "#one", A + "#three", A + "#one"};
        QTest::newRow("Back x2, a new fragment, Back x1")
            << QStringList{"load " + A, "#one", "#three", "back 2", "#three", "back 1"}
            << QStringList{A, A + "#one", A + "#three", A, A + "#three", A};
        QTest::newRow("Back x1, the same fragment again, Back x1")
            << QStringList{"load " + A, "#one", "#three", "back 1", "#three", "back 1"}
            << QStringList{A, A + "#one", A + "#three", A + "#one", A + "#three", A + "#one"};
        QTest::newRow("Forward, pushState, Back x1")
            << QStringList{"load " + A, "#one", "back 1", "forward", "push a", "back 1"}
            << QStringList{A, A + "#one", A, A + "#one", A + "?step=a", A + "#one"};
        QTest::newRow("pushState and fragments, Back x3, Forward")
            << QStringList{"load " + A, "push a", "#two", "push b", "back 3", "forward"}
            << QStringList{A, A + "?step=a", A + "?step=a#two", A + "?step=b", A, A + "?step=a"};
        QTest::newRow("Back x4 over two documents and in-page steps")
            << QStringList{"load /net/help", "load " + A, "#one", "push a", "back 4"}
            << QStringList{"/net/help", A, A + "#one", A + "?step=a", "/net/help"};
        QTest::newRow("Back x4, more than there is")
            << QStringList{"load " + A, "#one", "load /net/help", "back 4"}
            << QStringList{A, A + "#one", "/net/help", A};
        QTest::newRow("Back x2 from a new document over in-page steps")
            << QStringList{"load " + A, "#one", "#two", "load /net/help", "back 2"}
            << QStringList{A, A + "#one", A + "#two", "/net/help", A + "#one"};
        QTest::newRow("Forward to the end and beyond")
            << QStringList{"load " + A, "#one", "#two", "back 2", "forward", "forward", "forward"}
            << QStringList{A, A + "#one", A + "#two", A, A + "#one", A + "#two", A + "#two"};
    }
    void historyOverInPageSteps() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lands);
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps[i];
            if (step.startsWith(u'#')) {
                QVERIFY(clickElement(b, step.mid(1)));
            } else if (step.startsWith(QLatin1String("push "))) {
                QVERIFY(clickElement(b, QStringLiteral("push") + step.mid(5)));
            } else if (step.startsWith(QLatin1String("load "))) {
                b->Navigate(url(step.mid(5)));
            } else if (step.startsWith(QLatin1String("back "))) {
                for (int n = step.mid(5).toInt(); n > 0; --n)
                    b->GoBack();
            } else {
                b->GoForward();
            }
            QVERIFY2(arrivedAt(b, url(lands[i])),
                     qPrintable(QStringLiteral("step %1 (%2): at %3").arg(i).arg(step, b->LocationURL())));
            // Let a step that wrongly still runs show itself.
            QVERIFY(markerArrives(b));
            QCOMPARE(shownDocument(b), url(lands[i]));
        }
    }

    // A server whose certificate no authority vouches for: the engine's error
    // page, no question, and not one request reaches the server.
    void badCertificateIsRefused() {
        QTemporaryDir dir;
        QSslConfiguration tls;
        QVERIFY(page::selfSignedTls(dir.path(), QStringLiteral("127.0.0.1"), &tls));

        QSslServer server;
        server.setSslConfiguration(tls);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int handshakes = 0, requests = 0;
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QIODevice::readyRead, this, [&, socket] {
                    if (!socket->readAll().isEmpty())
                        ++requests;
                });
        });

        QSignalSpy finished(b->view()->page(), &QWebEnginePage::loadFinished);
        b->Navigate(QStringLiteral("https://127.0.0.1:%1/net/home").arg(server.serverPort()));
        // A request, had one gone out, would reach the server before the load
        // could finish: the server never answers.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || requests > 0, 15000);
        QCOMPARE(requests, 0);
        QVERIFY(handshakes > 0);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A renderer that dies is replaced and the page loaded again, once; a
    // second death soon after doesn't loop.
    void rendererCrashReloadsOnce() {
        const QString page = QStringLiteral("/net/help?crash");
        QVERIFY(load(url(page)));
        QCOMPARE(requestsFor(page), 1);
        const qint64 pid = b->view()->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid_t(pid), SIGKILL) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(requestsFor(page), 2, 10000);
        QVERIFY(arrivedAt(b, url(page)));

        const qint64 again = b->view()->page()->renderProcessPid();
        QVERIFY(again > 0 && again != pid);
        QVERIFY(::kill(pid_t(again), SIGKILL) == 0);
        // The second death shows a notice in place of the page, and loads
        // nothing: the reload would have been asked for at once.
        QTRY_VERIFY_WITH_TIMEOUT(js(b, QStringLiteral("document.body ? document.body.innerText : ''"))
                                     .toString()
                                     .contains(QStringLiteral("This page stopped working.")),
                                 10000);
        QCOMPARE(requestsFor(page), 2);
        // Still a working browser; by the time its next page has come, a
        // reload would have reached the server too.
        QVERIFY(load(url(QStringLiteral("/net/home"))));
        QCOMPARE(requestsFor(page), 2);
    }

    // While loads are held a hidden browser asks for nothing; the last address
    // it was given opens when loads are released or when it is shown, and Stop
    // drops it. A browser in view loads at once all the while.
    void hiddenBrowserWaitsWhileHeld_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("released") << "release";
        QTest::newRow("shown") << "show";
        QTest::newRow("stopped, then released") << "stop";
    }
    void hiddenBrowserWaitsWhileHeld() {
        QFETCH(QString, then);
        const QString first = QStringLiteral("/net/help?first"), second = QStringLiteral("/net/help?second");
        auto *seen = new WebEngineBrowser(host.get(), &dialogs);
        host->layout()->addWidget(seen);
        b->setVisible(false);
        WebEngineBrowser::holdHiddenLoads();
        const auto released = qScopeGuard([] { WebEngineBrowser::releaseHiddenLoads(); });

        QVERIFY(b->Navigate(url(first)));
        QVERIFY(b->Navigate(url(second)));
        QCOMPARE(b->LocationURL(), url(second));
        QVERIFY(seen->Navigate(url(QStringLiteral("/net/home"))));
        QVERIFY(arrivedAt(seen, url(QStringLiteral("/net/home"))));
        QCOMPARE(requestsFor(first) + requestsFor(second), 0);

        if (then == QLatin1String("release")) {
            WebEngineBrowser::releaseHiddenLoads();
        } else if (then == QLatin1String("show")) {
            b->setVisible(true);
        } else {
            b->Stop();
            QCOMPARE(b->LocationURL(), QString());
            WebEngineBrowser::releaseHiddenLoads();
        }
        if (then == QLatin1String("stop")) {
            // The browser in view loads a page after the release: by the time it
            // arrives the hidden one would have asked for its address.
            QVERIFY(seen->Navigate(url(QStringLiteral("/net/help"))));
            QVERIFY(arrivedAt(seen, url(QStringLiteral("/net/help"))));
            QCOMPARE(requestsFor(second), 0);
        } else {
            QVERIFY(arrivedAt(b, url(second)));
            QCOMPARE(requestsFor(second), 1);
        }
        QCOMPARE(requestsFor(first), 0);
    }

    // The real boxes, on the screen, answered with real keys.
    void realBoxesOnScreen() {
        makeBrowser(nullptr);
        QVERIFY(load(url(QStringLiteral("/net/test/dialogs"))));
        QString caption, text;
        // Answers whichever box comes up, once it is the active window.
        auto answerWhenShown = [&](const QString &keys) {
            auto *timer = new QTimer(host.get());
            timer->setInterval(50);
            connect(timer, &QTimer::timeout, timer, [&, timer, keys] {
                QWidget *box = QApplication::activeModalWidget();
                if (!box || !box->isActiveWindow())
                    return;
                timer->stop();
                caption = box->windowTitle();
                text = box->findChild<QLabel *>(QStringLiteral("text"))->text();
                for (const QString &k : keys.split(u' '))
                    xdo::run(k.startsWith(u'=') ? QStringList{QStringLiteral("type"), k.mid(1)}
                                                : QStringList{QStringLiteral("key"), k});
                timer->deleteLater();
            });
            timer->start();
        };
        const QString result = QStringLiteral("document.getElementById('result').textContent");

        answerWhenShown(QStringLiteral("Return"));
        QVERIFY(clickElement(b, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(js(b, result).toString(), QStringLiteral("true"), 15000);
        QCOMPARE(caption, QStringLiteral("127.0.0.1"));
        QCOMPARE(text, QStringLiteral("Send it?"));

        answerWhenShown(QStringLiteral("Escape"));
        QVERIFY(clickElement(b, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(js(b, result).toString(), QStringLiteral("false"), 15000);

        answerWhenShown(QStringLiteral("ctrl+a =Casey Return"));
        QVERIFY(clickElement(b, QStringLiteral("prompt")));
        QTRY_COMPARE_WITH_TIMEOUT(js(b, result).toString(), QStringLiteral("Casey"), 15000);
        QCOMPARE(caption, QStringLiteral("127.0.0.1"));
        QCOMPARE(text, QStringLiteral("Your name?"));
    }

    // ---- The same in the real window ----

    // A guarded form in the main browser holds none of the window's ways to
    // leave it: Home, Back x1, Refresh, Speed, closing the window.
    void windowLeavesGuardedPage() {
        cleanup();
        RealWindowFixture fx(server.baseUrl(), url(QStringLiteral("/net/members?page=test")));
        fx.start();
        auto *wb = fx.find<WebEngineBrowser>(QStringLiteral("wbBro1"));
        auto *txtUrl = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        QVERIFY(arrivedAt(wb, url(QStringLiteral("/net/members?page=test"))));
        // One member queued for the Speed button.
        QVERIFY(hoverMember(fx, QStringLiteral("111")));
        QVERIFY(xdo::key(QStringLiteral("F1")));
        QTRY_COMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));

        const QString guard = url(QStringLiteral("/net/test/guard"));
        auto openGuardAndType = [&] {
            txtUrl->setText(guard);
            QSignalSpy loaded(wb, &WebBrowser::DownloadComplete);
            return clickOn(fx.find<QPushButton>(QStringLiteral("cmdGo"))) && loaded.wait(10000) &&
                   arrivedAt(wb, guard) && typeInto(wb, QStringLiteral("note"), QStringLiteral("unsaved"));
        };
        struct Way {
            const char *button;
            QString lands;
        };
        const Way ways[] = {
            {"cmdHome", url(QStringLiteral("/net/home"))},
            {"cmdOne", url(QStringLiteral("/net/home"))},
            {"cmdRefresh", guard},
            {"cmdAddOne", url(QStringLiteral("/net/addfriend?friendID=111"))},
        };
        for (const Way &way : ways) {
            QVERIFY2(openGuardAndType(), way.button);
            server.reset();
            QVERIFY(clickOn(fx.find<QPushButton>(QString::fromLatin1(way.button))));
            const QString path = QUrl(way.lands).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
            // Back may take the page from the cache; the others ask the server.
            if (QLatin1String(way.button) != QLatin1String("cmdOne"))
                QVERIFY2(QTest::qWaitFor([&] { return server.requests().contains(path); }, 10000),
                         way.button);
            QVERIFY2(arrivedAt(wb, way.lands), way.button);
            QTRY_COMPARE(txtUrl->text(), way.lands);
        }
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("0"));

        // Alt+F4 through the window manager closes the window.
        QVERIFY(openGuardAndType());
        QVERIFY(xdo::key(QStringLiteral("alt+F4")));
        QTRY_VERIFY_WITH_TIMEOUT(!fx.window->isVisible(), 10000);
        QVERIFY(fx.pageDialogs.shown.isEmpty());
        QVERIFY(fx.boxes.shown.isEmpty());
    }

    // A comment or message page asks "Send it?" before it sends: Cancel
    // sends nothing, OK sends.
    void windowPageAsksBeforeSending_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::newRow("comment (F3)") << "F3"
                                      << "comment";
        QTest::newRow("message (F4)") << "F4"
                                      << "message";
    }
    void windowPageAsksBeforeSending() {
        QFETCH(QString, key);
        QFETCH(QString, action);
        cleanup();
        server.setText(QStringLiteral("vttxtcmt.txt"), url(QStringLiteral("/net/test/comment?friendID=")));
        server.setText(QStringLiteral("vttxtmsg.txt"), url(QStringLiteral("/net/test/message?friendID=")));
        RealWindowFixture fx(server.baseUrl(), url(QStringLiteral("/net/members?page=test")));
        fx.start();
        auto *wb = fx.find<WebEngineBrowser>(QStringLiteral("wbBro1"));
        QVERIFY(arrivedAt(wb, url(QStringLiteral("/net/members?page=test"))));
        QVERIFY(hoverMember(fx, QStringLiteral("222")));
        QVERIFY(xdo::key(key));
        const QString page = url(QStringLiteral("/net/test/%1?friendID=222").arg(action));
        QVERIFY(arrivedAt(wb, page));
        QVERIFY(typeInto(wb, QStringLiteral("text"), QStringLiteral("Nice page")));

        fx.pageDialogs.confirmAnswers = {false, true};
        QVERIFY(clickElement(wb, QStringLiteral("send")));
        QTRY_COMPARE(fx.pageDialogs.shown.size(), 1);
        QCOMPARE(fx.pageDialogs.shown[0].kind, QStringLiteral("confirm"));
        QCOMPARE(fx.pageDialogs.shown[0].caption, QStringLiteral("127.0.0.1"));
        QCOMPARE(fx.pageDialogs.shown[0].text, QStringLiteral("Send it?"));
        QVERIFY(markerArrives(wb));
        QVERIFY(!server.actions().contains(QStringLiteral("sent %1 222").arg(action)));
        QCOMPARE(shownDocument(wb), page);

        QVERIFY(clickElement(wb, QStringLiteral("send")));
        QTRY_COMPARE(fx.pageDialogs.shown.size(), 2);
        QTRY_VERIFY(server.actions().contains(QStringLiteral("sent %1 222").arg(action)));
        QVERIFY(QTest::qWaitFor([&] { return shownDocument(wb).contains(QLatin1String("/net/test/sent")); }));
    }

    // The real program, started twice with the same home folders: a sign-in
    // made in the first run is sent back in the second, both its
    // browser-session cookie (no expiry) and its lasting one.
    void signInKeptAcrossRestart() {
        cleanup();
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = privateHomeEnvironment(home.path());
        QVERIFY(!env.isEmpty());
        {
            SettingsStore store(home.filePath(QStringLiteral("config/Vantrel/registry.ini")));
            const QString app =
                QDir::toNativeSeparators(QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).canonicalPath()) +
                QStringLiteral("\\RegistrySettings");
            store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("PublisherUrl"),
                              server.baseUrl());
            store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("HomeUrl"),
                              url(QStringLiteral("/net/test/session")));
            QVERIFY(store.sync());
        }

        // Starts the program, waits for its window and the session page.
        auto run = [&](QProcess &program, const QString &seen) -> QString {
            program.setProcessEnvironment(env);
            program.setProcessChannelMode(QProcess::ForwardedChannels);
            program.start(QStringLiteral(VT_PROGRAM_PATH), {});
            if (!program.waitForStarted(10000))
                return {};
            if (!QTest::qWaitFor([&] { return server.actions().contains(seen); }, 30000))
                return {};
            QProcess search;
            QString window;
            const bool found = QTest::qWaitFor(
                [&] {
                    search.start(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(program.processId())});
                    search.waitForFinished(5000);
                    window =
                        QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0).trimmed();
                    return !window.isEmpty();
                },
                15000);
            return found ? window : QString();
        };

        QProcess first;
        const QString window = run(first, QStringLiteral("session - lasting -"));
        QVERIFY(!window.isEmpty());
        // The sign-in form fills the page: a real click into it and real typing.
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"),
                       {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QVERIFY(geometry.waitForFinished(5000));
        QMap<QString, int> g;
        for (const QString &line : QString::fromLatin1(geometry.readAllStandardOutput()).split(u'\n'))
            if (line.contains(u'='))
                g[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
        // The page shows in the main browser, also under the movies' page that
        // lies over the window: text and a form, not one blank colour.
        const QRect page(g.value(QStringLiteral("X")) + 120, g.value(QStringLiteral("Y")) + 100, 400, 200);
        auto colours = [&] {
            const QImage img = QGuiApplication::primaryScreen()
                                   ->grabWindow(0, page.x(), page.y(), page.width(), page.height())
                                   .toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    seen.insert(img.pixel(x, y));
            return int(seen.size());
        };
        QTRY_VERIFY_WITH_TIMEOUT(colours() > 10, 10000);
        // The main browser starts 80 px from the left and 72 px below the menu bar.
        QVERIFY(xdo::moveTo(QPoint(g.value(QStringLiteral("X")) + 300, g.value(QStringLiteral("Y")) + 200)));
        QVERIFY(xdo::click(1));
        // The page says when its name field has the focus.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("/net/test/focused")), 10000);
        QVERIFY(xdo::run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                          QStringLiteral("avery")}));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(server.actions().contains(QStringLiteral("signin avery")), 10000);
        QVERIFY(closeProgram(first, window));

        server.reset();
        QProcess second;
        const QString again = run(second, QStringLiteral("session avery lasting avery"));
        QVERIFY2(!again.isEmpty(), qPrintable(server.actions().join(u',')));
        QVERIFY(closeProgram(second, again));

        // Storage and cache are the program's own, owner-only.
        for (const QString &folder : {home.filePath(QStringLiteral("data/Vantrel/Vantrel Pro/WebEngine")),
                                      home.filePath(QStringLiteral("data/Vantrel/Vantrel Pro")),
                                      home.filePath(QStringLiteral("data/Vantrel")),
                                      home.filePath(QStringLiteral("cache/Vantrel/Vantrel Pro/WebEngine"))}) {
            struct stat st {};
            QVERIFY2(::stat(QFile::encodeName(folder).constData(), &st) == 0, qPrintable(folder));
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
        }
        QVERIFY(
            QFileInfo::exists(home.filePath(QStringLiteral("data/Vantrel/Vantrel Pro/WebEngine/Cookies"))));
    }
};

QTEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
