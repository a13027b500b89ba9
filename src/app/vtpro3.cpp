// The window object: construction, configuration and the wiring of platform
// events to the handlers.
#include "app/vtpro3.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <stdexcept>
#include <string>

#include "app/bundledimage.h"
#include "app/comboaccessible.h"
#include "app/layout_rules.h"
#include "core/settingkeys.h"
#include "core/twips.h"
#include "platform/queuejournal.h"

// The resources live in the static library; they are registered explicitly.
static void initResources() {
    Q_INIT_RESOURCE(vticons);
    // Once for the process: combo boxes read by their names (app/comboaccessible.h).
    static const bool installed = (QAccessible::installFactory(namedComboAccessible), true);
    Q_UNUSED(installed);
}

// The icon drawn at each size the desktop asks for, so that it stays sharp
// on a scaled screen.
static QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(bundledPng(QStringLiteral(":/vtpro/icons/%1/vantrel-pro.png").arg(size)));
    return icon;
}

namespace {

// Every platform piece must be there: a missing one is a programming error,
// reported by name before any control is made.
const Platform &complete(const Platform &p) {
    const std::pair<bool, const char *> pieces[] = {
        {bool(p.newBrowser), "newBrowser"}, {bool(p.newMoviePanel), "newMoviePanel"},
        {p.store != nullptr, "store"},      {p.inet != nullptr, "inet"},
        {p.boxes != nullptr, "boxes"},      {p.keystroke != nullptr, "keystroke"}};
    for (const auto &[present, name] : pieces)
        if (!present)
            throw std::invalid_argument(std::string("VTPro3: the platform has no ") + name);
    return p;
}

// The size that a minimised window reports, in pixels: the width of its icon
// title, far below the width at which the usage clock pauses.
constexpr int kMinimisedWidthPx = 160;
constexpr int kMinimisedHeightPx = 31;
}  // namespace

VTPro3::VTPro3(const Platform &platform, QWidget *parent)
    : QMainWindow(parent), m_platform(complete(platform)) {
    initResources();
    setObjectName(QString::fromLatin1(inventory::kFormName));
    setWindowTitle(layout::caption(false));
    setWindowIcon(programIcon());

    publisherUrl = configSetting(settingkeys::PublisherUrl);
    while (publisherUrl.endsWith(u'/'))
        publisherUrl.chop(1);
    // The access code's hash; the older bare SHA-256 only where no hash is stored.
    accessCodeHash = storedSetting(settingkeys::AccessCodeHash);
    if (accessCodeHash.isEmpty())
        accessCodeSha256 = storedSetting(settingkeys::AccessCodeSha256);
    if (accessCodeHash.isEmpty() && accessCodeSha256.isEmpty())
        accessCodeHash = settingkeys::AccessCodeHash.fallback;

    // Every control uses the window's dialog font (lblText sets its own). The
    // controls keep their designed rectangles, so the font is one whose captions
    // fit them: Liberation Sans (Arial's widths) at 7.5 points, 10 pixels at 96
    // DPI, where the platform's usual sans serif face is too wide for "Google
    // Search" and "Speed#:"; DejaVu Sans Condensed fits as well where it is missing.
    QFont dialogFont = font();
    dialogFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    dialogFont.setPointSizeF(7.5);
    setFont(dialogFont);

    createMenus();
    createControls();
    connectEvents();
    if (!m_platform.stateFolder.isEmpty())
        m_journal = std::make_unique<QueueJournal>(m_platform.stateFolder);
    watchQueue();
    setUpDragAndDrop();
    placeOnScreen();
    Timer1->start();
    Timer2->start();
}

VTPro3::~VTPro3() {
    // The queue's list goes with the window's children, after the window's own
    // members: nothing may follow its last changes any more.
    lstOne->model()->disconnect(this);
    if (frmQueue)
        lstOne->model()->disconnect(frmQueue);
}

QString VTPro3::appName() const {
    return settingkeys::appNameFor(m_platform.programFolder);
}

QString VTPro3::storedSetting(const settingkeys::Key &key) const {
    return m_platform.store->getSetting(appName(), key.section, key.name);
}

QString VTPro3::configSetting(const settingkeys::Key &key) const {
    const QString v = storedSetting(key);
    return v.isEmpty() ? QString(key.fallback) : v;
}

double VTPro3::windowWidthTwips() const {
    if (windowState() & Qt::WindowMinimized)
        return twips::toTwips(this, kMinimisedWidthPx);
    return twips::toTwips(this, frameGeometry().width());
}

double VTPro3::windowHeightTwips() const {
    if (windowState() & Qt::WindowMinimized)
        return twips::toTwips(this, kMinimisedHeightPx);
    return twips::toTwips(this, frameGeometry().height());
}

int VTPro3::listIndex(const QComboBox *combo) const {
    // A text typed into the field deselects the entry.
    const int i = combo->currentIndex();
    return (i >= 0 && combo->itemText(i) == combo->currentText()) ? i : -1;
}

bool VTPro3::setListIndex(QComboBox *combo, int index) {
    if (index < -1 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    if (index == -1)
        combo->setEditText(QString());
    for (const auto &[box, click] : m_comboClicks)
        if (box == combo)
            (this->*click)();
    return true;
}

void VTPro3::connectEvents() {
    // Menu items keep their check marks as the handlers set them: a checkable
    // action's own toggle is undone before its handler runs.
    auto onMenu = [this](QAction *a, void (VTPro3::*handler)()) {
        connect(a, &QAction::triggered, this, [this, a, handler](bool checked) {
            if (a->isCheckable())
                a->setChecked(!checked);
            (this->*handler)();
        });
    };
    onMenu(mnuAddFriend, &VTPro3::mnuAddFriend_Click);
    onMenu(mnuComment, &VTPro3::mnuComment_Click);
    onMenu(mnuMessage, &VTPro3::mnuMessage_Click);
    onMenu(mnuVTTool, &VTPro3::mnuVTTool_Click);
    onMenu(mnuNumbers, &VTPro3::mnuNumbers_Click);
    onMenu(mnuTakeBack, &VTPro3::mnuTakeBack_Click);
    onMenu(mnuQueue, &VTPro3::mnuQueue_Click);
    onMenu(mnuSAdd, &VTPro3::mnuSAdd_Click);
    onMenu(mnuSCom, &VTPro3::mnuSCom_Click);
    onMenu(mnuSMsg, &VTPro3::mnuSMsg_Click);
    // mnuCC is checked and disabled; it has no handler. Undo a toggle anyway.
    connect(mnuCC, &QAction::triggered, this, [this](bool checked) { mnuCC->setChecked(!checked); });

    connect(cmdGo, &QPushButton::clicked, this, &VTPro3::cmdGo_Click);
    connect(cmdHome, &QPushButton::clicked, this, &VTPro3::cmdHome_Click);
    connect(cmdGoogle, &QPushButton::clicked, this, &VTPro3::cmdGoogle_Click);
    connect(cmdOne, &QPushButton::clicked, this, &VTPro3::cmdOne_Click);
    connect(cmdTwo, &QPushButton::clicked, this, &VTPro3::cmdTwo_Click);
    connect(cmdThree, &QPushButton::clicked, this, &VTPro3::cmdThree_Click);
    connect(cmdFour, &QPushButton::clicked, this, &VTPro3::cmdFour_Click);
    connect(cmdForward, &QPushButton::clicked, this, &VTPro3::cmdForward_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &VTPro3::cmdRefresh_Click);
    connect(cmdStop, &QPushButton::clicked, this, &VTPro3::cmdStop_Click);
    connect(cmdAddOne, &QPushButton::clicked, this, &VTPro3::cmdAddOne_Click);
    connect(cmdCls, &QPushButton::clicked, this, &VTPro3::cmdCls_Click);
    connect(cmdExp2, &QPushButton::clicked, this, &VTPro3::cmdExp2_Click);
    connect(cmdGo2, &QPushButton::clicked, this, &VTPro3::cmdGo2_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &VTPro3::cmdCopy_Click);

    // A pick from the list (mouse or arrow keys) is a click; typing is not.
    for (const auto &[box, click] : m_comboClicks)
        connect(box, &QComboBox::activated, this, [this, click = click](int) { (this->*click)(); });

    connect(wbBro1, &WebBrowser::StatusTextChange, this, &VTPro3::wbBro1_StatusTextChange);
    connect(wbBro1, &WebBrowser::DownloadBegin, this, &VTPro3::wbBro1_DownloadBegin);
    connect(wbBro1, &WebBrowser::DownloadComplete, this, &VTPro3::wbBro1_DownloadComplete);
    connect(wbBro1, &WebBrowser::DragDrop, this, &VTPro3::wbBro1_DragDrop);

    connect(Timer1, &QTimer::timeout, this, &VTPro3::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &VTPro3::Timer2_Timer);

    txtUrl->installEventFilter(this);
    txtURL2->installEventFilter(this);
    // Only the person's own edits make an address box's text typed.
    connect(txtUrl, &QLineEdit::textEdited, this, [this] { m_txtUrlTyped = true; });
    connect(txtURL2, &QLineEdit::textEdited, this, [this] { m_txtURL2Typed = true; });
}

bool VTPro3::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && (watched == txtUrl || watched == txtURL2)) {
        auto *key = static_cast<QKeyEvent *>(event);
        int code = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                       ? 13
                       : (key->text().isEmpty() ? -1 : key->text().at(0).unicode());
        if (code < 0)
            return false;
        if (watched == txtUrl)
            txtUrl_KeyPress(code);
        else
            txtURL2_KeyPress(code);
        return code == 0;  // a code set to 0 discards the key
    }
    // The queue window's list has one column: Home and End go to the first and
    // last row, as in a list, not to the ends of the row.
    if (event->type() == QEvent::KeyPress && lstQueue && watched == static_cast<QObject *>(lstQueue)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int rows = lstQueue->model()->rowCount();
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier &&
            rows > 0) {
            const QModelIndex to = lstQueue->model()->index(key->key() == Qt::Key_Home ? 0 : rows - 1, 0);
            lstQueue->selectionModel()->setCurrentIndex(
                to, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            lstQueue->scrollTo(to);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void VTPro3::closeEvent(QCloseEvent *event) {
    qint16 cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void VTPro3::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Form_Resize();
        QTimer::singleShot(0, this, &VTPro3::offerQueueBack);
    }
}

void VTPro3::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    if (m_shownOnce)
        Form_Resize();
}

void VTPro3::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_shownOnce)
        Form_Resize();
    else if (event->type() == QEvent::ActivationChange)
        layoutIfFrameChanged();
}

void VTPro3::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    layoutIfFrameChanged();
}

void VTPro3::layoutIfFrameChanged() {
    // A frame drawn or changed by the window manager changes the outer size
    // without resizing the window itself: that is a size change for the pass.
    if (m_shownOnce && !isMinimized() && frameGeometry().size() != m_laidOutFrameSize)
        Form_Resize();
}
