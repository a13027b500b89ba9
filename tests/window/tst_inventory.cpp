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

#include "app/inventory.h"
#include "core/twips.h"
#include "windowtest.h"

// The control inventory as the design gives it: name, kind, parent, caption or
// design-time text, tooltip, left, top, width, height, tab index, and whether
// it shows and takes input at creation.
struct Designed {
    // Serves as the object name for find(), as the key for inventory::control() and as the test
    // row's name, so it must be unique in kDesigned.
    const char *name;
    const char *kind;
    const char *parent;
    // For a combo this is the entry showing in its edit field at creation, not its list; combos()
    // checks the list.
    const char *text;
    const char *tip;
    // Twips, measured from the parent's corner: lblDone at 120, 0 sits near the left edge of
    // Frame1, not of the form.
    double left, top, width, height;
    int tab;
    // Both flags default to true, so rows leave them out. A control that shows but is disabled has
    // to spell out both, as txtST does with true, false.
    bool visible = true;
    bool enabled = true;
};
// The expected values are written out here rather than taken from inventory::kControls, so a slip
// in that table shows up as a difference. A deliberate change to a control has to be made in both
// places. The order of rows is free, since controls are looked up by name and the name lists are
// sorted before they are compared.
const Designed kDesigned[] = {
    {"swfOne", "movie", "form", "", "", 0, 0, 5340, 975, 35},
    {"txtUrl", "text", "form", "http://home.test/", "", 5400, 0, 9615, 285, 1},
    {"txtST", "text", "form", "", "", 5400, 280, 8895, 285, 21, true, false},
    {"cmdGo", "button", "form", "Go", "Assign Browser's address", 14280, 300, 735, 255, 2},
    {"cmdOne", "button", "form", "Back x1", "Go Back once", 5400, 560, 1200, 420, 3},
    {"cmdForward", "button", "form", "Forward", "Go Forward", 6600, 560, 1080, 420, 6},
    {"cmdGoogle", "button", "form", "Google Search", "Open the web search page", 7680, 560, 1180, 420, 43},
    {"swfThree", "movie", "form", "", "", 8880, 585, 3135, 375, 38},
    {"cmdStop", "button", "form", "Stop", "Stop web downloading", 12015, 560, 720, 420, 9},
    {"cmdRefresh", "button", "form", "Refresh", "Refresh Web", 12735, 560, 1080, 420, 7},
    {"cmdHome", "button", "form", "Mspc Home", "Go to your MySpace Home", 13815, 560, 1215, 420, 24},
    {"swfFive", "movie", "form", "", "", 0, 975, 15015, 120, 42},
    {"wbBro1", "browser", "form", "", "", 1200, 1080, 13695, 6240, 0},
    {"Frame1", "frame", "form", "", "Move browser window here!", 20, 1250, 1185, 925, 8},
    {"lblDone", "label", "Frame1", "", "", 120, 0, 855, 255, 12},
    {"cmdSwitch", "button", "Frame1", "Off", "Disregard", 0, 360, 375, 255, 14, false, false},
    {"Label2", "label", "Frame1", "0", "Minutes you've used this program (minimize to pause)", 480, 360, 300,
     225, 11},
    {"Label1", "label", "Frame1", "0", "Time You've used this program (minimize to pause)", 840, 360, 255,
     225, 10},
    {"Label3", "label", "Frame1", "Speed#:", "", 30, 680, 615, 225, 41},
    {"lblCount", "label", "Frame1", "0", "", 670, 680, 375, 225, 13},
    {"swfFour", "movie", "form", "", "", 0, 2220, 1185, 1935, 39},
    {"cmdTwo", "button", "form", "Back x2", "Go Back 2 times", 0, 4200, 1215, 600, 4},
    {"cmdThree", "button", "form", "Back x3", "Go Back 3 times", 0, 4800, 1215, 600, 5},
    {"cmdFour", "button", "form", "Back x4", "Go Back 4 times", 0, 5400, 1215, 600, 20},
    {"cmdAddOne", "button", "form", "Speed Add",
     "Use this in conjunction with your <F1> key to quickly send friend requests", 0, 6120, 1215, 375, 18},
    {"txtNmbr", "text", "form", "123456789", "", 0, 6960, 1200, 285, 15, false},
    {"cmdCls", "button", "form", "Cls", "Close Add One Info", 0, 7320, 495, 255, 37, false},
    {"cmdExp2", "button", "form", "Expand", "Expand/Shrink MySpace HTML addresses", 480, 7320, 735, 255, 19,
     false},
    {"txt1st", "text", "form", "", "", 25, 7560, 1200, 285, 17, false},
    {"txt2nd", "text", "form", "", "", 25, 7830, 1200, 285, 16, false},
    {"txt3rd", "text", "form", "", "", 25, 8100, 1200, 285, 23, false},
    {"lstOne", "list", "form", "", "", 0, 9120, 1215, 1230, 40, false},
    {"swfTwo", "movie", "form", "", "", 1320, 7440, 5700, 1035, 36, false},
    {"wbBro2", "browser", "form", "", "", 7080, 7320, 7815, 3135, 25, false},
    {"lblFF", "label", "form", "Text Font/Colors:", "", 1320, 8520, 1335, 255, 31, false},
    {"cboFont", "combo", "form", "Arial", "", 2640, 8520, 1575, 315, 28, false},
    {"cboColor", "combo", "form", "Black", "", 4200, 8520, 1215, 315, 29, false},
    {"cboSize", "combo", "form", "10", "", 5400, 8520, 735, 315, 30, false},
    {"cmdCopy", "button", "form", "Copy", "Copy HTML settings to Paste into your Myspace Comment window",
     6240, 8520, 735, 375, 32, false},
    {"lblText", "label", "form", "Your text appears like this...", "", 1320, 8880, 5655, 1215, 33, false},
    {"txtH", "text", "form", "", "", 1320, 9720, 5055, 285, 34, false},
    {"cmdGo2", "button", "form", "Go!", "Assign small Browser's address", 6600, 9720, 495, 300, 27, false},
    {"txtURL2", "text", "form", "http://publisher.test/msqzt.htm", "", 1320, 10080, 5775, 285, 26, false},
};

class TestInventory : public WindowTest {
    Q_OBJECT

    // The window with its design-time values, before startup.
    void make() {
        // Both addresses must be set before the window is made, because its texts are built from
        // them: txtUrl shows HomeUrl as it stands, while txtURL2 and one caption under mnuAbout
        // contain PublisherUrl. PublisherUrl has no slash at its end here; the expected txtURL2 is
        // that address followed by /msqzt.htm.
        fx->setConfig(QStringLiteral("PublisherUrl"), QStringLiteral("http://publisher.test"));
        fx->setConfig(QStringLiteral("HomeUrl"), QStringLiteral("http://home.test/"));
        w = fx->make(false);
    }

    // Turns the table's enum into the words used in kDesigned, so that the table's kind and the
    // widget's class, which kindOf() names, are held against the same string.
    static QString kindName(inventory::Kind kind) {
        switch (kind) {
            case inventory::Kind::Movie:
                return QStringLiteral("movie");
            case inventory::Kind::TextBox:
                return QStringLiteral("text");
            case inventory::Kind::Button:
                return QStringLiteral("button");
            case inventory::Kind::Label:
                return QStringLiteral("label");
            case inventory::Kind::Combo:
                return QStringLiteral("combo");
            case inventory::Kind::List:
                return QStringLiteral("list");
            case inventory::Kind::Browser:
                return QStringLiteral("browser");
            case inventory::Kind::Frame:
                return QStringLiteral("frame");
        }
        // Reached by a kind the switch has no case for. No row of kDesigned uses "?", so the
        // comparison then fails instead of passing by accident.
        return QStringLiteral("?");
    }

    // Names a widget by its class. qobject_cast also accepts subclasses, so the order of the tests
    // decides the answer where one class derives from another.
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
        // Must stay last: QLabel and QListWidget both derive from QFrame, so an earlier test would
        // report lblDone or lstOne as a frame.
        if (qobject_cast<QFrame *>(c))
            return QStringLiteral("frame");
        return QStringLiteral("?");
    }

private slots:

    // Passes the index and not the struct, which would have to be registered as a metatype to be a
    // test column. The control's name labels the row, so a failure says which control it was.
    void controls_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kDesigned)); ++i)
            QTest::newRow(kDesigned[i].name) << i;
    }
    // Each control as made matches the design, and so does its row in the
    // inventory table that creation walks.
    void controls() {
        QFETCH(int, row);
        const Designed &d = kDesigned[row];
        const QString name = QString::fromLatin1(d.name);
        const QString kind = QString::fromLatin1(d.kind);
        const QString text = QString::fromUtf8(d.text);
        const QRectF rect(d.left, d.top, d.width, d.height);
        // A fresh window for each row, so nothing one row does can reach the next.
        make();
        QWidget *c = find(name);
        QCOMPARE(kindOf(c), kind);
        QCOMPARE(c->parentWidget()->objectName(), QString::fromLatin1(d.parent));
        // The local variable text hides the method of the same name, hence this->.
        QCOMPARE(this->text(name), text);
        QCOMPARE(c->toolTip(), QString::fromUtf8(d.tip));
        QCOMPARE(twips::rect(c), rect);
        // The pixel geometry follows the twips at the screen's logical DPI.
        const double k = twips::perPixel(c);
        // One pixel of slack covers rounding. At 96 DPI a pixel is 15 twips, so lblCount's left of
        // 670 comes to 44.67 pixels, and both 44 and 45 pass.
        QVERIFY(qAbs(c->x() - rect.left() / k) <= 1 && qAbs(c->width() - rect.width() / k) <= 1);
        // An absent property would read as 0, which is wbBro1's own number; for that control it is
        // the isValid() test in tableAndWindowHoldTheSameControls() that tells the two apart.
        QCOMPARE(c->property("tabIndex").toInt(), d.tab);
        // isHidden() reports the control's own state. isVisible() would also depend on its
        // ancestors being on the screen.
        QCOMPARE(!c->isHidden(), d.visible);
        // A disabled parent disables its children too, so the rows inside Frame1 also rely on
        // Frame1 being enabled.
        QCOMPARE(c->isEnabled(), d.enabled);
        // What a screen reader is told: the name, which for a control with a
        // caption is its caption.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(reader && !reader->text(QAccessible::Name).isEmpty(), qPrintable(name));
        // Text boxes and combos are left out because their text is a value, not a caption. A
        // control with an empty caption, such as lblDone, only has to have some name.
        if (!text.isEmpty() && kind != QStringLiteral("text") && kind != QStringLiteral("combo"))
            QCOMPARE(reader->text(QAccessible::Name), text);
        // A combo must be announced by its accessible name, not by its current entry such as
        // "Arial".
        if (kind == QStringLiteral("combo"))
            QCOMPARE(reader->text(QAccessible::Name), c->accessibleName());

        const inventory::Control *t = inventory::control(d.name);
        QVERIFY(t);
        QCOMPARE(kindName(t->kind), kind);
        QCOMPARE(QString::fromLatin1(t->parent), QString::fromLatin1(d.parent));
        QCOMPARE(QString::fromUtf8(t->tooltip), QString::fromUtf8(d.tip));
        QCOMPARE(QRectF(t->left, t->top, t->width, t->height), rect);
        QCOMPARE(t->tab, d.tab);
        // Where textFrom is something other than Nothing, the table's text is not compared; what
        // the control ends up showing was already checked on the widget above.
        if (t->kind != inventory::Kind::Movie && t->textFrom == inventory::TextFrom::Nothing)
            QCOMPARE(QString::fromUtf8(t->text), text);
    }

    // The table holds the designed controls and no others, each once, and
    // the window has a control for every row.
    void tableAndWindowHoldTheSameControls() {
        make();
        QStringList designed, table, made;
        for (const Designed &d : kDesigned)
            designed << QString::fromLatin1(d.name);
        for (const inventory::Control &t : inventory::kControls)
            table << QString::fromLatin1(t.name);
        // The search goes down through nested widgets, so it reaches the controls inside Frame1.
        // It also meets inner parts, such as the line edit of an editable combo; these carry no
        // tabIndex property and are passed over.
        for (QWidget *c : find("form")->findChildren<QWidget *>())
            if (c->property("tabIndex").isValid())
                made << c->objectName();
        // Sorting removes differences of order but keeps duplicates, so a name that occurs twice
        // still makes the lists unequal.
        designed.sort();
        table.sort();
        made.sort();
        QCOMPARE(table, designed);
        QCOMPARE(made, designed);
    }

    void window() {
        make();
        QCOMPARE(w->objectName(), QStringLiteral("VTPro3"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QVERIFY(!w->windowIcon().isNull());
        // actualSize() may return less than was asked for but never more, so an icon with only
        // smaller drawings fails here.
        QCOMPARE(w->windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
        // Client area below the menu bar: 15030 x 10425 twips, once laid out.
        w->layout()->activate();
        const double k = twips::perPixel(w);
        // Compared in twips, so a tolerance of k is one pixel. At 15 twips to the pixel the client
        // area is 1002 by 695 pixels.
        QVERIFY(qAbs(find("form")->width() * k - 15030) <= k);
        QVERIFY(qAbs(find("form")->height() * k - 10425) <= k);
        // Intervals are in milliseconds: one second and thirty seconds. Both timers must already
        // be running in a window that has not gone through startup.
        for (const auto &[timer, interval] : {std::pair{"Timer1", 1000}, std::pair{"Timer2", 30000}}) {
            QCOMPARE(find<QTimer>(QString::fromLatin1(timer))->interval(), interval);
            QVERIFY(find<QTimer>(QString::fromLatin1(timer))->isActive());
        }
        // The label starts at 12 points although cboSize starts at 10.
        QCOMPARE(find("lblText")->font().pointSize(), 12);
    }

    // Entries are compared in order. The first of each list is also the combo's design-time text
    // in kDesigned: Arial, Black and 10.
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
    // Checks the entries twice, in the widget and in the inventory table, so that neither can
    // drift from the expected list alone.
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
        QStringList inTable;
        for (const char *entry : inventory::control(name.toLatin1().constData())->entries)
            inTable << QString::fromUtf8(entry);
        QCOMPARE(inTable, entries);
    }

    void menus() {
        make();
        // Level, name, caption, shortcut, checkable, checked, in this order.
        struct Item {
            // 1 is an entry on the menu bar itself, and each submenu adds one: mnuHelp is 1,
            // mnuAbout 2, and the entry inside mnuAbout 3.
            int level;
            const char *name;
            const char *caption;
            // Empty means no shortcut, which equals the empty key sequence of an action that was
            // given none.
            const char *key;
            // An action that cannot be checked reports false as well, so false does not tell it
            // from one that is merely unchecked.
            bool checked;
        };
        // Listed depth first, each menu directly before its own entries, because that is the order
        // walk() records. The mnuF1 to mnuF4 captions mention keys but have no shortcut of their
        // own; the keys belong to entries under mnuTools, and Qt treats a key shared by two active
        // actions as ambiguous.
        const QList<Item> expected = {
            {1, "mnuTools", "Tools", "", false},
            {2, "mnuAddFriend", "Add Friend", "F2", false},
            {2, "mnuComment", "Post Comment", "F3", false},
            {2, "mnuMessage", "Send Message", "F4", false},
            {2, "mnuVTTool", "Vantrel Tool", "F8", false},
            {2, "mnuNumbers", "Speed Adder", "F1", false},
            {2, "mnuTakeBack", "Take Back Last Capture", "Shift+F1", false},
            {2, "mnuQueue", "Queue\u2026", "", false},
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
        // A std::function, because the lambda calls itself and so needs a name with a known type
        // to capture.
        std::function<void(QWidget *, int)> walk = [&](QWidget *menu, int level) {
            for (QAction *a : menu->actions()) {
                // Recorded before going down into the submenu, which puts the parent ahead of its
                // children.
                seen.append({level, a});
                if (a->menu())
                    walk(a->menu(), level + 1);
            }
        };
        walk(w->menuBar(), 1);
        // Compared first because the loop below indexes seen by the length of expected. Separators
        // are actions too, so an added one changes the count and fails here.
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Item &e = expected[i];
            QAction *a = seen[i].a;
            // For a submenu the name is read from the QMenu; the action that opens it is a
            // separate object with its own name.
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            QCOMPARE(seen[i].level, e.level);
            QCOMPARE(name, QString::fromLatin1(e.name));
            QCOMPARE(a->text(), QString::fromUtf8(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(e.key)));
            QCOMPARE(a->isChecked(), e.checked);
            QVERIFY(a->isEnabled());
            // This is the action's own visible flag, so the menus need not be open.
            QVERIFY(a->isVisible());
        }
    }
};

// Creates the application object before the tests run, which widgets need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInventory)
#include "tst_inventory.moc"
