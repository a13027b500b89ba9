// The window and its controls with their design-time values.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "app/layout_rules.h"
#include "app/vtpro3.h"
#include "core/settingkeys.h"
#include "core/twips.h"

namespace {

constexpr double kClientWidth = 15030;
constexpr double kClientHeight = 10425;

void design(QWidget *w, const char *name, double l, double t, double width, double height, int tab,
            const QString &tip = {}) {
    w->setObjectName(QString::fromLatin1(name));
    twips::setRect(w, QRectF(l, t, width, height));
    w->setProperty("tabIndex", tab);
    if (!tip.isEmpty())
        w->setToolTip(tip);
}

// A screen reader tells a control by its caption, or by its tooltip where it has none.
void nameForReaders(QWidget *w, const QString &caption, const QString &fallback = {}) {
    if (!caption.isEmpty())
        w->setAccessibleName(caption);
    else if (!w->toolTip().isEmpty())
        w->setAccessibleName(w->toolTip());
    else
        w->setAccessibleName(fallback);
}

}  // namespace

static QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &tip,
                               double l, double t, double w, double h, int tab) {
    auto *b = new QPushButton(caption, parent);
    design(b, name, l, t, w, h, tab, tip);
    b->setAutoDefault(false);
    nameForReaders(b, caption);
    return b;
}

static QLineEdit *makeTextBox(QWidget *parent, const char *name, const QString &text, double l, double t,
                              double w, double h, int tab, const QString &readerName) {
    auto *e = new QLineEdit(parent);
    e->setMaxLength(std::numeric_limits<int>::max());
    e->setText(text);
    design(e, name, l, t, w, h, tab);
    nameForReaders(e, {}, readerName);
    return e;
}

static QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QString &tip,
                         double l, double t, double w, double h, int tab) {
    auto *lbl = new QLabel(caption, parent);
    design(lbl, name, l, t, w, h, tab, tip);
    nameForReaders(lbl, caption);
    return lbl;
}

static QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &entries,
                            const QString &text, double l, double t, double w, double h, int tab,
                            const QString &readerName) {
    auto *c = new QComboBox(parent);
    c->setEditable(true);
    // A typed text stays exactly as typed and is no pick: no completion while
    // typing, and finishing the edit (Enter, the focus moving on) doesn't look
    // the text up among the entries, which would select one and raise a click.
    c->setCompleter(nullptr);
    QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
    QObject::disconnect(c->lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setDuplicatesEnabled(true);
    c->addItems(entries);
    c->setMaxVisibleItems(entries.size());
    // At creation no entry is selected; the field shows its design-time text.
    c->setCurrentIndex(-1);
    c->setEditText(text);
    design(c, name, l, t, w, h, tab);
    nameForReaders(c, {}, readerName);
    return c;
}

void VTPro3::createControls() {
    form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setCentralWidget(form);

    const QString home = configSetting(settingkeys::HomeUrl);
    const QString movies = publisherUrl + QStringLiteral("/flashmovs/");
    auto movie = [&](const char *name, const char *file, bool play, const char *scale, double l, double t,
                     double w, double h, int tab) {
        MovieSettings s;
        s.Movie = movies + QString::fromLatin1(file);
        s.Play = play;
        s.Scale = QString::fromLatin1(scale);
        MoviePanel *p = m_platform.newMoviePanel(s, form);
        design(p, name, l, t, w, h, tab);
        p->setAccessibleName(QStringLiteral("Movie"));
        return p;
    };
    auto browser = [&](const char *name, double l, double t, double w, double h, int tab,
                       const QString &readerName) {
        WebBrowser *b = m_platform.newBrowser(form);
        design(b, name, l, t, w, h, tab);
        b->setAccessibleName(readerName);
        return b;
    };

    // Top bar and address area.
    swfOne = movie("swfOne", "mspace1.swf", true, "ShowAll", 0, 0, 5340, 975, 35);
    txtUrl = makeTextBox(form, "txtUrl", home, 5400, 0, 9615, 285, 1, QStringLiteral("Address"));
    txtST = makeTextBox(form, "txtST", QString(), 5400, 280, 8895, 285, 21, QStringLiteral("Status"));
    txtST->setEnabled(false);
    {
        QPalette pal = txtST->palette();
        const QColor scrollBarGrey = QApplication::palette().color(QPalette::Button);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, scrollBarGrey);
        txtST->setPalette(pal);
    }
    cmdGo = makeButton(form, "cmdGo", QStringLiteral("Go"), QStringLiteral("Assign Browser's address"), 14280,
                       300, 735, 255, 2);
    cmdOne = makeButton(form, "cmdOne", QStringLiteral("Back x1"), QStringLiteral("Go Back once"), 5400, 560,
                        1200, 420, 3);
    cmdForward = makeButton(form, "cmdForward", QStringLiteral("Forward"), QStringLiteral("Go Forward"), 6600,
                            560, 1080, 420, 6);
    cmdGoogle = makeButton(form, "cmdGoogle", QStringLiteral("Google Search"),
                           QStringLiteral("Open the web search page"), 7680, 560, 1180, 420, 43);
    swfThree = movie("swfThree", "vtpro1.swf", true, "ShowAll", 8880, 585, 3135, 375, 38);
    cmdStop = makeButton(form, "cmdStop", QStringLiteral("Stop"), QStringLiteral("Stop web downloading"),
                         12015, 560, 720, 420, 9);
    cmdRefresh = makeButton(form, "cmdRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh Web"),
                            12735, 560, 1080, 420, 7);
    cmdHome = makeButton(form, "cmdHome", QStringLiteral("Mspc Home"),
                         QStringLiteral("Go to your MySpace Home"), 13815, 560, 1215, 420, 24);
    swfFive = movie("swfFive", "barbergraphic.swf", true, "ExactFit", 0, 975, 15015, 120, 42);
    wbBro1 = browser("wbBro1", 1200, 1080, 13695, 6240, 0, QStringLiteral("Web page"));

    // Left column; the frame's children are placed relative to the frame.
    Frame1 = new QFrame(form);
    Frame1->setFrameShape(QFrame::StyledPanel);
    design(Frame1, "Frame1", 20, 1250, 1185, 925, 8, QStringLiteral("Move browser window here!"));
    nameForReaders(Frame1, {});
    lblDone = makeLabel(Frame1, "lblDone", QString(), QString(), 120, 0, 855, 255, 12);
    lblDone->setAlignment(Qt::AlignCenter);
    lblDone->setAccessibleName(QStringLiteral("Progress"));
    {
        QPalette pal = lblDone->palette();
        pal.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
        lblDone->setPalette(pal);
    }
    cmdSwitch = makeButton(Frame1, "cmdSwitch", QStringLiteral("Off"), QStringLiteral("Disregard"), 0, 360,
                           375, 255, 14);
    cmdSwitch->setVisible(false);
    cmdSwitch->setEnabled(false);
    Label2 = makeLabel(Frame1, "Label2", QStringLiteral("0"),
                       QStringLiteral("Minutes you've used this program (minimize to pause)"), 480, 360, 300,
                       225, 11);
    Label1 = makeLabel(Frame1, "Label1", QStringLiteral("0"),
                       QStringLiteral("Time You've used this program (minimize to pause)"), 840, 360, 255,
                       225, 10);
    Label3 = makeLabel(Frame1, "Label3", QStringLiteral("Speed#:"), QString(), 30, 680, 615, 225, 41);
    lblCount = makeLabel(Frame1, "lblCount", QStringLiteral("0"), QString(), 670, 680, 375, 225, 13);
    lblCount->setAlignment(Qt::AlignCenter);
    swfFour = movie("swfFour", "VTPro2.swf", false, "ShowAll", 0, 2220, 1185, 1935, 39);
    cmdTwo = makeButton(form, "cmdTwo", QStringLiteral("Back x2"), QStringLiteral("Go Back 2 times"), 0, 4200,
                        1215, 600, 4);
    cmdThree = makeButton(form, "cmdThree", QStringLiteral("Back x3"), QStringLiteral("Go Back 3 times"), 0,
                          4800, 1215, 600, 5);
    cmdFour = makeButton(form, "cmdFour", QStringLiteral("Back x4"), QStringLiteral("Go Back 4 times"), 0,
                         5400, 1215, 600, 20);
    cmdAddOne = makeButton(
        form, "cmdAddOne", QStringLiteral("Speed Add"),
        QStringLiteral("Use this in conjunction with your <F1> key to quickly send friend requests"), 0, 6120,
        1215, 375, 18);

    // Hidden template panel.
    txtNmbr = makeTextBox(form, "txtNmbr", QStringLiteral("123456789"), 0, 6960, 1200, 285, 15,
                          QStringLiteral("Number"));
    cmdCls = makeButton(form, "cmdCls", QStringLiteral("Cls"), QStringLiteral("Close Add One Info"), 0, 7320,
                        495, 255, 37);
    cmdExp2 = makeButton(form, "cmdExp2", QStringLiteral("Expand"),
                         QStringLiteral("Expand/Shrink MySpace HTML addresses"), 480, 7320, 735, 255, 19);
    txt1st =
        makeTextBox(form, "txt1st", QString(), 25, 7560, 1200, 285, 17, QStringLiteral("Add friend address"));
    txt2nd =
        makeTextBox(form, "txt2nd", QString(), 25, 7830, 1200, 285, 16, QStringLiteral("Comment address"));
    txt3rd =
        makeTextBox(form, "txt3rd", QString(), 25, 8100, 1200, 285, 23, QStringLiteral("Message address"));
    lstOne = new QListWidget(form);
    lstOne->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOne->setSortingEnabled(false);
    // Every item is one line of text, as in a list box: one height for all, so
    // that adding or removing an item doesn't measure the whole queue again (a
    // long queue would stall every F1 and every Speed click while it shows).
    lstOne->setUniformItemSizes(true);
    design(lstOne, "lstOne", 0, 9120, 1215, 1230, 40);
    lstOne->setAccessibleName(QStringLiteral("Friend IDs"));
    m_templatePanel = {txt1st, txt2nd, txt3rd, txtNmbr, cmdExp2, cmdCls, lstOne};
    for (QWidget *w : m_templatePanel)
        w->setVisible(false);

    // Tool view.
    swfTwo = movie("swfTwo", "mspace1.swf", true, "ShowAll", 1320, 7440, 5700, 1035, 36);
    wbBro2 = browser("wbBro2", 7080, 7320, 7815, 3135, 25, QStringLiteral("Small web page"));
    lblFF =
        makeLabel(form, "lblFF", QStringLiteral("Text Font/Colors:"), QString(), 1320, 8520, 1335, 255, 31);
    cboFont =
        makeCombo(form, "cboFont",
                  {QStringLiteral("Arial"), QStringLiteral("Arial Black"), QStringLiteral("Comic Sans MS"),
                   QStringLiteral("Courier New"), QStringLiteral("Georgia"), QStringLiteral("Impact"),
                   QStringLiteral("Tahoma"), QStringLiteral("Times New Roman"), QStringLiteral("Verdana"),
                   QStringLiteral("Webdings"), QStringLiteral("Italic"), QStringLiteral("Script"),
                   QStringLiteral("Trebuchet MS")},
                  QStringLiteral("Arial"), 2640, 8520, 1575, 315, 28, QStringLiteral("Font"));
    cboColor = makeCombo(
        form, "cboColor",
        {QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green"),
         QStringLiteral("Yellow"), QStringLiteral("Cyan"), QStringLiteral("Magenta")},
        QStringLiteral("Black"), 4200, 8520, 1215, 315, 29, QStringLiteral("Colour"));
    cboSize =
        makeCombo(form, "cboSize",
                  {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                   QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("30")},
                  QStringLiteral("10"), 5400, 8520, 735, 315, 30, QStringLiteral("Size"));
    cmdCopy = makeButton(form, "cmdCopy", QStringLiteral("Copy"),
                         QStringLiteral("Copy HTML settings to Paste into your Myspace Comment window"), 6240,
                         8520, 735, 375, 32);
    lblText = makeLabel(form, "lblText", QStringLiteral("Your text appears like this..."), QString(), 1320,
                        8880, 5655, 1215, 33);
    lblText->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Large sizes wrap onto further lines rather than being cut mid-word.
    lblText->setWordWrap(true);
    txtH = makeTextBox(form, "txtH", QString(), 1320, 9720, 5055, 285, 34, QStringLiteral("Font tag"));
    cmdGo2 = makeButton(form, "cmdGo2", QStringLiteral("Go!"),
                        QStringLiteral("Assign small Browser's address"), 6600, 9720, 495, 300, 27);
    txtURL2 = makeTextBox(form, "txtURL2", publisherUrl + QStringLiteral("/msqzt.htm"), 1320, 10080, 5775,
                          285, 26, QStringLiteral("Small browser address"));
    // The tool view's band, in the order the tool view shows and hides it; the
    // layout table places the same controls.
    m_toolViewBand = {wbBro2, txtURL2, cmdGo2, lblFF, lblText, cboFont, cboColor, cboSize, cmdCopy, swfTwo};
    for (const layout::BandRow &row : layout::kBand) {
        const auto in = std::find_if(m_toolViewBand.cbegin(), m_toolViewBand.cend(), [&](const QWidget *w) {
            return w->objectName() == QLatin1String(row.control);
        });
        if (in == m_toolViewBand.cend())
            qFatal("the layout table names %s, which is not in the tool view's band", row.control);
        m_bandPlaces.append({*in, row.offset});
    }
    for (QWidget *w : m_toolViewBand)
        w->setVisible(false);
    txtH->setVisible(false);
    m_comboClicks = {{cboFont, &VTPro3::cboFont_Click},
                     {cboColor, &VTPro3::cboColor_Click},
                     {cboSize, &VTPro3::cboSize_Click}};

    // Controls without a visible presence.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    Inet1 = m_platform.inet;

    lblNote = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setAttribute(Qt::WA_ShowWithoutActivating);
    lblNote->setFocusPolicy(Qt::NoFocus);
    lblNote->setForegroundRole(QPalette::ToolTipText);
    lblNote->setBackgroundRole(QPalette::ToolTipBase);
    lblNote->setAutoFillBackground(true);
    lblNote->setFrameShape(QFrame::Box);
    lblNote->setMargin(3);
    lblNote->hide();
    m_noteTimer = new QTimer(this);
    m_noteTimer->setSingleShot(true);
    connect(m_noteTimer, &QTimer::timeout, lblNote, &QWidget::hide);

    // The eight buttons that can be dragged, each with its MouseDown handler.
    m_draggable = {{cmdOne, &VTPro3::cmdOne_MouseDown},         {cmdTwo, &VTPro3::cmdTwo_MouseDown},
                   {cmdThree, &VTPro3::cmdThree_MouseDown},     {cmdFour, &VTPro3::cmdFour_MouseDown},
                   {cmdForward, &VTPro3::cmdForward_MouseDown}, {cmdRefresh, &VTPro3::cmdRefresh_MouseDown},
                   {cmdStop, &VTPro3::cmdStop_MouseDown},       {cmdAddOne, &VTPro3::cmdAddOne_MouseDown}};

    // Stacking: the thin strip stays whole where the main browser's top edge meets
    // it, and the buttons that can be dragged stay visible wherever they are
    // dropped, also over the main browser.
    swfFive->raise();
    for (const Draggable &d : m_draggable)
        d.button->raise();

    setTabOrder();
}

void VTPro3::setTabOrder() {
    QList<QWidget *> order;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->property("tabIndex").isValid() && w->focusPolicy() != Qt::NoFocus)
            order.append(w);
    std::stable_sort(order.begin(), order.end(), [](QWidget *a, QWidget *b) {
        return a->property("tabIndex").toInt() < b->property("tabIndex").toInt();
    });
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void VTPro3::createMenus() {
    QMenuBar *bar = menuBar();
    auto item = [](QMenu *menu, const char *name, const QString &caption, QKeySequence key = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    auto checkable = [](QAction *a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };

    mnuTools = bar->addMenu(QStringLiteral("Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuAddFriend = item(mnuTools, "mnuAddFriend", QStringLiteral("Add Friend"), Qt::Key_F2);
    mnuComment = item(mnuTools, "mnuComment", QStringLiteral("Post Comment"), Qt::Key_F3);
    mnuMessage = item(mnuTools, "mnuMessage", QStringLiteral("Send Message"), Qt::Key_F4);
    mnuVTTool = checkable(item(mnuTools, "mnuVTTool", QStringLiteral("Vantrel Tool"), Qt::Key_F8), false);
    mnuNumbers = item(mnuTools, "mnuNumbers", QStringLiteral("Speed Adder"), Qt::Key_F1);
    mnuTakeBack =
        item(mnuTools, "mnuTakeBack", QStringLiteral("Take Back Last Capture"), Qt::SHIFT | Qt::Key_F1);
    mnuQueue = item(mnuTools, "mnuQueue", QStringLiteral("Queue\u2026"));
    mnuCC = checkable(item(mnuTools, "mnuCC", QStringLiteral("Candy Cane")), true);

    mnuSS = bar->addMenu(QStringLiteral("Speed Settings"));
    mnuSS->setObjectName(QStringLiteral("mnuSS"));
    mnuSAdd = checkable(item(mnuSS, "mnuSAdd", QStringLiteral("Speed Add")), true);
    mnuSCom = checkable(item(mnuSS, "mnuSCom", QStringLiteral("Speed Comment")), false);
    mnuSMsg = checkable(item(mnuSS, "mnuSMsg", QStringLiteral("Speed Message")), false);

    auto reminder = [bar](const char *name, const QString &caption) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuF1 = reminder("mnuF1", QStringLiteral("F1=Speed Entry"));
    mnuF2 = reminder("mnuF2", QStringLiteral("F2=Add Friend"));
    mnuF3 = reminder("mnuF3", QStringLiteral("F3=Commnt"));
    mnuF4 = reminder("mnuF4", QStringLiteral("F4=Msg"));

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addMenu(QStringLiteral("About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuKorvath = item(mnuAbout, "mnuKorvath", QStringLiteral("Vantrel Pro by ") + publisherUrl);
    mnuNada = item(mnuHelp, "mnuNada", QStringLiteral("For Help click the last blue dot in Quick Links"));
}

void VTPro3::placeOnScreen() {
    // The client area below the menu bar is 15030 x 10425 twips.
    const int w = twips::toPixels(form, kClientWidth);
    const int h = twips::toPixels(form, kClientHeight) + menuBar()->sizeHint().height();
    resize(w, h);
    if (QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(w / 2, h / 2));
    }
}
