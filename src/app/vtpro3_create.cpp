// The window and its controls with their design-time values.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "app/inventory.h"
#include "app/layout_rules.h"
#include "app/vtpro3.h"
#include "core/settingkeys.h"
#include "core/twips.h"

namespace {

constexpr double kClientWidth = 15030;
constexpr double kClientHeight = 10425;

// A screen reader tells a control by its caption, or by its tooltip where it
// has none, or else by the name the inventory gives it.
void nameForReaders(QWidget *w, const QString &caption, const QString &fallback) {
    if (!caption.isEmpty())
        w->setAccessibleName(caption);
    else if (!w->toolTip().isEmpty())
        w->setAccessibleName(w->toolTip());
    else
        w->setAccessibleName(fallback);
}

QComboBox *makeCombo(const inventory::Control &row, QWidget *parent) {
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
    for (const char *entry : row.entries)
        c->addItem(QString::fromUtf8(entry));
    c->setMaxVisibleItems(int(row.entries.size()));
    // At creation no entry is selected; the field shows its design-time text.
    c->setCurrentIndex(-1);
    c->setEditText(QString::fromUtf8(row.text));
    return c;
}

// The member that holds a control, checked against the kind the table gives it.
template <class T>
void take(T *&member, const QHash<QString, QWidget *> &made, const char *name) {
    member = qobject_cast<T *>(made.value(QString::fromLatin1(name)));
    if (!member)
        qFatal("the inventory has no control %s of the member's kind", name);
}

}  // namespace

QWidget *VTPro3::makeControl(const inventory::Control &row, QWidget *parent) {
    using inventory::Kind;
    const QString text = QString::fromUtf8(row.text);
    QWidget *w = nullptr;
    switch (row.kind) {
        case Kind::Movie: {
            MovieSettings s;
            s.Movie = publisherUrl + QStringLiteral("/flashmovs/") + text;
            s.Play = row.play;
            s.Scale = QString::fromLatin1(row.scale);
            w = m_platform.newMoviePanel(s, parent);
            break;
        }
        case Kind::TextBox: {
            auto *e = new QLineEdit(parent);
            e->setMaxLength(std::numeric_limits<int>::max());
            switch (row.textFrom) {
                case inventory::TextFrom::Nothing:
                    e->setText(text);
                    break;
                case inventory::TextFrom::HomeUrl:
                    e->setText(configSetting(settingkeys::HomeUrl) + text);
                    break;
                case inventory::TextFrom::PublisherUrl:
                    e->setText(publisherUrl + text);
                    break;
            }
            w = e;
            break;
        }
        case Kind::Button: {
            auto *b = new QPushButton(text, parent);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case Kind::Label:
            w = new QLabel(text, parent);
            break;
        case Kind::Combo:
            w = makeCombo(row, parent);
            break;
        case Kind::List:
            w = new QListWidget(parent);
            break;
        case Kind::Browser:
            w = m_platform.newBrowser(parent);
            break;
        case Kind::Frame: {
            auto *f = new QFrame(parent);
            f->setFrameShape(QFrame::StyledPanel);
            w = f;
            break;
        }
    }
    w->setObjectName(QString::fromLatin1(row.name));
    twips::setRect(w, QRectF(row.left, row.top, row.width, row.height));
    w->setProperty("tabIndex", row.tab);
    w->setToolTip(QString::fromUtf8(row.tooltip));
    if (row.fontFamily)
        w->setFont(QFont(QString::fromLatin1(row.fontFamily), row.fontPoints));
    if (row.kind == Kind::Label && !text.isEmpty()) {
        // A label with a caption is read by its text, which follows every
        // change (the count, the clock); a fixed accessible name would keep
        // reading the caption it had at creation. Its tooltip says what it is.
        w->setAccessibleDescription(w->toolTip());
    } else {
        const bool captioned = row.kind == Kind::Button || row.kind == Kind::Label;
        nameForReaders(w, captioned ? text : QString(), QString::fromUtf8(row.readerName));
    }
    return w;
}

void VTPro3::createControls() {
    form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setCentralWidget(form);

    QHash<QString, QWidget *> made{{QStringLiteral("form"), form}};
    for (const inventory::Control &row : inventory::kControls) {
        QWidget *parent = made.value(QString::fromLatin1(row.parent));
        if (!parent)
            qFatal("the inventory places %s in %s, which is made after it", row.name, row.parent);
        made.insert(QString::fromLatin1(row.name), makeControl(row, parent));
    }
    take(swfOne, made, "swfOne");
    take(txtUrl, made, "txtUrl");
    take(txtST, made, "txtST");
    take(cmdGo, made, "cmdGo");
    take(cmdOne, made, "cmdOne");
    take(cmdForward, made, "cmdForward");
    take(cmdGoogle, made, "cmdGoogle");
    take(swfThree, made, "swfThree");
    take(cmdStop, made, "cmdStop");
    take(cmdRefresh, made, "cmdRefresh");
    take(cmdHome, made, "cmdHome");
    take(swfFive, made, "swfFive");
    take(wbBro1, made, "wbBro1");
    take(Frame1, made, "Frame1");
    take(lblDone, made, "lblDone");
    take(cmdSwitch, made, "cmdSwitch");
    take(Label2, made, "Label2");
    take(Label1, made, "Label1");
    take(Label3, made, "Label3");
    take(lblCount, made, "lblCount");
    take(swfFour, made, "swfFour");
    take(cmdTwo, made, "cmdTwo");
    take(cmdThree, made, "cmdThree");
    take(cmdFour, made, "cmdFour");
    take(cmdAddOne, made, "cmdAddOne");
    take(txtNmbr, made, "txtNmbr");
    take(cmdCls, made, "cmdCls");
    take(cmdExp2, made, "cmdExp2");
    take(txt1st, made, "txt1st");
    take(txt2nd, made, "txt2nd");
    take(txt3rd, made, "txt3rd");
    take(lstOne, made, "lstOne");
    take(swfTwo, made, "swfTwo");
    take(wbBro2, made, "wbBro2");
    take(lblFF, made, "lblFF");
    take(cboFont, made, "cboFont");
    take(cboColor, made, "cboColor");
    take(cboSize, made, "cboSize");
    take(cmdCopy, made, "cmdCopy");
    take(lblText, made, "lblText");
    take(txtH, made, "txtH");
    take(cmdGo2, made, "cmdGo2");
    take(txtURL2, made, "txtURL2");

    // What the table doesn't say: the status box is grey and takes no input,
    // the progress label shows in the highlight colour, the switch is hidden.
    txtST->setEnabled(false);
    {
        QPalette pal = txtST->palette();
        const QColor scrollBarGrey = QApplication::palette().color(QPalette::Button);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, scrollBarGrey);
        txtST->setPalette(pal);
    }
    lblDone->setAlignment(Qt::AlignCenter);
    {
        QPalette pal = lblDone->palette();
        pal.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
        lblDone->setPalette(pal);
    }
    cmdSwitch->setVisible(false);
    cmdSwitch->setEnabled(false);
    lblCount->setAlignment(Qt::AlignCenter);
    // "Speed#:" labels the count for screen readers.
    Label3->setBuddy(lblCount);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lstOne->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOne->setSortingEnabled(false);
    // Every item is one line of text, as in a list box: one height for all, so
    // that adding or removing an item doesn't measure the whole queue again (a
    // long queue would stall every F1 and every Speed click while it shows).
    lstOne->setUniformItemSizes(true);

    // Hidden template panel.
    m_templatePanel = {txt1st, txt2nd, txt3rd, txtNmbr, cmdExp2, cmdCls, lstOne};
    for (QWidget *w : m_templatePanel)
        w->setVisible(false);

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
    for (const QWidget *w : m_toolViewBand)
        if (std::count_if(m_bandPlaces.cbegin(), m_bandPlaces.cend(),
                          [&](const auto &p) { return p.control == w; }) != 1)
            qFatal("the layout table doesn't place %s of the tool view's band exactly once",
                   qPrintable(w->objectName()));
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
    auto speedItem = [&](inventory::SpeedMode mode) {
        const inventory::SpeedModeRow &m = inventory::speedMode(mode);
        return checkable(item(mnuSS, m.menuName, QString::fromUtf8(m.menuItem)), mode == m_speedMode);
    };
    mnuSAdd = speedItem(inventory::SpeedMode::Add);
    mnuSCom = speedItem(inventory::SpeedMode::Comment);
    mnuSMsg = speedItem(inventory::SpeedMode::Message);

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
