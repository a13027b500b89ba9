// The window as created: every control with its design-time values, the menu
// tree with shortcuts and check marks.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/twips.h"
#include "windowtest.h"

class TestInventory : public WindowTest {
    Q_OBJECT

    // The window with its design-time values, before startup.
    void make() {
        fx->setConfig(QStringLiteral("PublisherUrl"), QStringLiteral("http://publisher.test"));
        fx->setConfig(QStringLiteral("HomeUrl"), QStringLiteral("http://home.test/"));
        w = fx->make(false);
    }

    static QString kindOf(QWidget *c) {
        if (qobject_cast<QPushButton *>(c))
            return QStringLiteral("button");
        if (qobject_cast<QLabel *>(c))
            return QStringLiteral("label");
        if (qobject_cast<QLineEdit *>(c))
            return QStringLiteral("text");
        if (qobject_cast<QComboBox *>(c))
            return QStringLiteral("combo");
        if (qobject_cast<QListWidget *>(c))
            return QStringLiteral("list");
        if (qobject_cast<WebBrowser *>(c))
            return QStringLiteral("browser");
        if (qobject_cast<MoviePanel *>(c))
            return QStringLiteral("movie");
        if (qobject_cast<QFrame *>(c))
            return QStringLiteral("frame");
        return QStringLiteral("?");
    }

private slots:

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char *n, const char *kind, const char *parent, const QString &text,
                      const char *tip, double l, double t, double wd, double h, int tab, bool vis = true,
                      bool en = true) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(kind)
                             << QString::fromLatin1(parent) << text << QString::fromUtf8(tip)
                             << QRectF(l, t, wd, h) << tab << vis << en;
        };
        row("swfOne", "movie", "form", {}, "", 0, 0, 5340, 975, 35);
        row("txtUrl", "text", "form", "http://home.test/", "", 5400, 0, 9615, 285, 1);
        row("txtST", "text", "form", {}, "", 5400, 280, 8895, 285, 21, true, false);
        row("cmdGo", "button", "form", "Go", "Assign Browser's address", 14280, 300, 735, 255, 2);
        row("cmdOne", "button", "form", "Back x1", "Go Back once", 5400, 560, 1200, 420, 3);
        row("cmdForward", "button", "form", "Forward", "Go Forward", 6600, 560, 1080, 420, 6);
        row("cmdGoogle", "button", "form", "Google Search", "Open the web search page", 7680, 560, 1180, 420,
            43);
        row("swfThree", "movie", "form", {}, "", 8880, 585, 3135, 375, 38);
        row("cmdStop", "button", "form", "Stop", "Stop web downloading", 12015, 560, 720, 420, 9);
        row("cmdRefresh", "button", "form", "Refresh", "Refresh Web", 12735, 560, 1080, 420, 7);
        row("cmdHome", "button", "form", "Mspc Home", "Go to your MySpace Home", 13815, 560, 1215, 420, 24);
        row("swfFive", "movie", "form", {}, "", 0, 975, 15015, 120, 42);
        row("wbBro1", "browser", "form", {}, "", 1200, 1080, 13695, 6240, 0);
        row("Frame1", "frame", "form", {}, "Move browser window here!", 20, 1250, 1185, 925, 8);
        row("lblDone", "label", "Frame1", {}, "", 120, 0, 855, 255, 12);
        row("cmdSwitch", "button", "Frame1", "Off", "Disregard", 0, 360, 375, 255, 14, false, false);
        row("Label2", "label", "Frame1", "0", "Minutes you've used this program (minimize to pause)", 480,
            360, 300, 225, 11);
        row("Label1", "label", "Frame1", "0", "Time You've used this program (minimize to pause)", 840, 360,
            255, 225, 10);
        row("Label3", "label", "Frame1", "Speed#:", "", 30, 680, 615, 225, 41);
        row("lblCount", "label", "Frame1", "0", "", 670, 680, 375, 225, 13);
        row("swfFour", "movie", "form", {}, "", 0, 2220, 1185, 1935, 39);
        row("cmdTwo", "button", "form", "Back x2", "Go Back 2 times", 0, 4200, 1215, 600, 4);
        row("cmdThree", "button", "form", "Back x3", "Go Back 3 times", 0, 4800, 1215, 600, 5);
        row("cmdFour", "button", "form", "Back x4", "Go Back 4 times", 0, 5400, 1215, 600, 20);
        row("cmdAddOne", "button", "form", "Speed Add",
            "Use this in conjunction with your <F1> key to quickly send friend requests", 0, 6120, 1215, 375,
            18);
        row("txtNmbr", "text", "form", "123456789", "", 0, 6960, 1200, 285, 15, false);
        row("cmdCls", "button", "form", "Cls", "Close Add One Info", 0, 7320, 495, 255, 37, false);
        row("cmdExp2", "button", "form", "Expand", "Expand/Shrink MySpace HTML addresses", 480, 7320, 735,
            255, 19, false);
        row("txt1st", "text", "form", {}, "", 25, 7560, 1200, 285, 17, false);
        row("txt2nd", "text", "form", {}, "", 25, 7830, 1200, 285, 16, false);
        row("txt3rd", "text", "form", {}, "", 25, 8100, 1200, 285, 23, false);
        row("lstOne", "list", "form", {}, "", 0, 9120, 1215, 1230, 40, false);
        row("swfTwo", "movie", "form", {}, "", 1320, 7440, 5700, 1035, 36, false);
        row("wbBro2", "browser", "form", {}, "", 7080, 7320, 7815, 3135, 25, false);
        row("lblFF", "label", "form", "Text Font/Colors:", "", 1320, 8520, 1335, 255, 31, false);
        row("cboFont", "combo", "form", "Arial", "", 2640, 8520, 1575, 315, 28, false);
        row("cboColor", "combo", "form", "Black", "", 4200, 8520, 1215, 315, 29, false);
        row("cboSize", "combo", "form", "10", "", 5400, 8520, 735, 315, 30, false);
        row("cmdCopy", "button", "form", "Copy",
            "Copy HTML settings to Paste into your Myspace Comment window", 6240, 8520, 735, 375, 32, false);
        row("lblText", "label", "form", "Your text appears like this...", "", 1320, 8880, 5655, 1215, 33,
            false);
        row("txtH", "text", "form", {}, "", 1320, 9720, 5055, 285, 34, false);
        row("cmdGo2", "button", "form", "Go!", "Assign small Browser's address", 6600, 9720, 495, 300, 27,
            false);
        row("txtURL2", "text", "form", "http://publisher.test/msqzt.htm", "", 1320, 10080, 5775, 285, 26,
            false);
    }
    void controls() {
        QFETCH(QString, name);
        make();
        QWidget *c = find(name);
        QFETCH(QString, kind);
        QCOMPARE(kindOf(c), kind);
        QFETCH(QString, parent);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        QFETCH(QString, text);
        QCOMPARE(this->text(name), text);
        QFETCH(QString, tip);
        QCOMPARE(c->toolTip(), tip);
        QFETCH(QRectF, rect);
        QCOMPARE(twips::rect(c), rect);
        // The pixel geometry follows the twips at the screen's logical DPI.
        const double k = twips::perPixel(c);
        QVERIFY(qAbs(c->x() - rect.left() / k) <= 1 && qAbs(c->width() - rect.width() / k) <= 1);
        QFETCH(int, tab);
        QCOMPARE(c->property("tabIndex").toInt(), tab);
        QFETCH(bool, visible);
        QCOMPARE(!c->isHidden(), visible);
        QFETCH(bool, enabled);
        QCOMPARE(c->isEnabled(), enabled);
        // What a screen reader is told: the name, which for a control with a
        // caption is its caption.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(reader && !reader->text(QAccessible::Name).isEmpty(), qPrintable(name));
        if (!text.isEmpty() && kind != QStringLiteral("text") && kind != QStringLiteral("combo"))
            QCOMPARE(reader->text(QAccessible::Name), text);
        if (kind == QStringLiteral("combo"))
            QCOMPARE(reader->text(QAccessible::Name), c->accessibleName());
    }

    void window() {
        make();
        QCOMPARE(w->objectName(), QStringLiteral("VTPro3"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
        // Client area below the menu bar: 15030 x 10425 twips, once laid out.
        w->layout()->activate();
        const double k = twips::perPixel(w);
        QVERIFY(qAbs(find("form")->width() * k - 15030) <= k);
        QVERIFY(qAbs(find("form")->height() * k - 10425) <= k);
        for (const auto &[timer, interval] : {std::pair{"Timer1", 1000}, std::pair{"Timer2", 30000}}) {
            QCOMPARE(find<QTimer>(QString::fromLatin1(timer))->interval(), interval);
            QVERIFY(find<QTimer>(QString::fromLatin1(timer))->isActive());
        }
        QCOMPARE(find("lblText")->font().pointSize(), 12);
    }

    void combos_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("cboFont") << "cboFont"
                                 << QStringList{
                                        "Arial",  "Arial Black", "Comic Sans MS",   "Courier New", "Georgia",
                                        "Impact", "Tahoma",      "Times New Roman", "Verdana",     "Webdings",
                                        "Italic", "Script",      "Trebuchet MS"};
        QTest::newRow("cboColor") << "cboColor" << QStringList{"Black",  "Red",  "Blue",   "Green",
                                                               "Yellow", "Cyan", "Magenta"};
        QTest::newRow("cboSize") << "cboSize" << QStringList{"10", "12", "14", "16", "20", "24", "30"};
    }
    void combos() {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        make();
        auto *c = find<QComboBox>(name);
        QVERIFY(c->isEditable());
        QStringList got;
        for (int i = 0; i < c->count(); ++i)
            got << c->itemText(i);
        QCOMPARE(got, entries);
    }

    void menus() {
        make();
        // Level, name, caption, shortcut, checkable, checked, in this order.
        struct Item {
            int level;
            const char *name;
            const char *caption;
            const char *key;
            bool checked;
        };
        const QList<Item> expected = {
            {1, "mnuTools", "Tools", "", false},
            {2, "mnuAddFriend", "Add Friend", "F2", false},
            {2, "mnuComment", "Post Comment", "F3", false},
            {2, "mnuMessage", "Send Message", "F4", false},
            {2, "mnuVTTool", "Vantrel Tool", "F8", false},
            {2, "mnuNumbers", "Speed Adder", "F1", false},
            {2, "mnuCC", "Candy Cane", "", true},
            {1, "mnuSS", "Speed Settings", "", false},
            {2, "mnuSAdd", "Speed Add", "", true},
            {2, "mnuSCom", "Speed Comment", "", false},
            {2, "mnuSMsg", "Speed Message", "", false},
            {1, "mnuF1", "F1=Speed Entry", "", false},
            {1, "mnuF2", "F2=Add Friend", "", false},
            {1, "mnuF3", "F3=Commnt", "", false},
            {1, "mnuF4", "F4=Msg", "", false},
            {1, "mnuHelp", "Help", "", false},
            {2, "mnuAbout", "About", "", false},
            {3, "mnuKorvath", "Vantrel Pro by http://publisher.test", "", false},
            {2, "mnuNada", "For Help click the last blue dot in Quick Links", "", false},
        };
        struct Seen {
            int level;
            QAction *a;
        };
        QList<Seen> seen;
        std::function<void(QWidget *, int)> walk = [&](QWidget *menu, int level) {
            for (QAction *a : menu->actions()) {
                seen.append({level, a});
                if (a->menu())
                    walk(a->menu(), level + 1);
            }
        };
        walk(w->menuBar(), 1);
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Item &e = expected[i];
            QAction *a = seen[i].a;
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            QCOMPARE(seen[i].level, e.level);
            QCOMPARE(name, QString::fromLatin1(e.name));
            QCOMPARE(a->text(), QString::fromLatin1(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(e.key)));
            QCOMPARE(a->isChecked(), e.checked);
            QVERIFY(a->isEnabled());
            QVERIFY(a->isVisible());
        }
    }
};

QTEST_MAIN(TestInventory)
#include "tst_inventory.moc"
