// The small browser's address box and Go button, the movie rotation and the
// Candy Cane item in the real window (offscreen).
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fakes.h"

namespace {
const QString kPublisher = QStringLiteral("http://127.0.0.1:1");
}

class TestSmallBrowserMovies : public QObject {
    Q_OBJECT
private slots:
    void enterInSmallAddressBox_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "http://127.0.0.1:1/other.htm";
        // The access code only sends the small browser there; nothing is revealed.
        QTest::newRow("access code") << "806.qkz";
        QTest::newRow("text kept as it is") << "  not an address ";
    }
    void enterInSmallAddressBox() {
        QFETCH(QString, text);
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        w->mnuVTTool_Click();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->txtURL2->setText(text);
        const int mainCalls = fx.main()->calls.size();
        fx.small()->calls.clear();

        QTest::keyClick(w->txtURL2, Qt::Key_Return);
        QCOMPARE(fx.keystroke.tabs, 1);
        QCOMPARE(fx.small()->calls,
                 (QStringList{QStringLiteral("Navigate ") + text, QStringLiteral("SetFocus")}));
        QCOMPARE(w->txtURL2->text(), text);
        QCOMPARE(fx.main()->calls.size(), mainCalls);
        QVERIFY(!w->txtNmbr->isVisible());
        QVERIFY(!w->txt1st->isVisible());
    }

    void otherKeysOnlyEdit() {
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        w->txtURL2->setText(QStringLiteral("ab"));
        fx.small()->calls.clear();
        QTest::keyClicks(w->txtURL2, QStringLiteral("c/1"));
        QCOMPARE(w->txtURL2->text(), QStringLiteral("abc/1"));
        QVERIFY(fx.small()->calls.isEmpty());
        QCOMPARE(fx.keystroke.tabs, 0);
    }

    void addressBoxNeverFollowsTheBrowser() {
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        const QString start = w->txtURL2->text();
        QCOMPARE(start, kPublisher + QStringLiteral("/msqzt.htm"));
        QCOMPARE(fx.small()->navigations(), QStringList{start});
        // A link followed inside the small browser.
        fx.small()->Navigate(kPublisher + QStringLiteral("/elsewhere.htm"));
        emit fx.small()->DownloadComplete();
        QCOMPARE(w->txtURL2->text(), start);
        w->cmdGo2->click();
        QCOMPARE(fx.small()->navigations().last(), start);
        QCOMPARE(fx.small()->LocationURL(), start);
    }

    void rotation() {
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        QCOMPARE(w->movieNumber, qint16(1));
        QVERIFY(!w->swfTwo->isVisible());
        auto movie = [](int n) { return kPublisher + QStringLiteral("/flashmovs/mspace%1.swf").arg(n); };
        QCOMPARE(w->swfOne->Movie(), movie(1));

        for (int tick = 1; tick <= 8; ++tick)
            w->Timer2_Timer();
        QCOMPARE(w->swfOne->Movie(), movie(9));
        w->Timer2_Timer();
        QCOMPARE(w->swfOne->Movie(), movie(10));
        QCOMPARE(w->swfTwo->Movie(), movie(10));  // hidden, yet given every movie
        w->Timer2_Timer();
        w->Timer2_Timer();
        QCOMPARE(w->movieNumber, qint16(12));
        QCOMPARE(w->swfTwo->Movie(), movie(12));
        w->Timer2_Timer();
        QCOMPARE(w->movieNumber, qint16(1));
        QCOMPARE(w->swfOne->Movie(), movie(1));
        QCOMPARE(w->swfTwo->Movie(), movie(1));
        // The other panels keep their movies.
        QCOMPARE(w->swfThree->Movie(), kPublisher + QStringLiteral("/flashmovs/vtpro1.swf"));
        QCOMPARE(w->swfFive->Movie(), kPublisher + QStringLiteral("/flashmovs/barbergraphic.swf"));
        QVERIFY(w->Timer2->isActive());
        QCOMPARE(w->Timer2->interval(), 30000);
    }

    void rotationAfterAnEarlyStop() {
        // A startup that stopped before setting movieNumber leaves it 0.
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make(false);
        QCOMPARE(w->movieNumber, qint16(0));
        w->Timer2_Timer();
        QCOMPARE(w->movieNumber, qint16(1));
        QCOMPARE(w->swfOne->Movie(), kPublisher + QStringLiteral("/flashmovs/mspace1.swf"));
        QCOMPARE(w->swfTwo->Movie(), w->swfOne->Movie());
    }

    void candyCane() {
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        QVERIFY(w->mnuCC->isChecked());
        QVERIFY(!w->mnuCC->isEnabled());
        w->mnuCC->trigger();
        QVERIFY(w->mnuCC->isChecked());
        QVERIFY(!w->swfFive->isHidden());
    }
};

QTEST_MAIN(TestSmallBrowserMovies)
#include "tst_small_browser_movies.moc"
