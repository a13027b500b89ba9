#pragma once
// The main window. Its controls are its data; every behaviour is a member
// function named after its control and event, defined in the file of the
// subsystem that owns it (app/, queue/, browser/, styling/, movies/). All of it
// is the window's own: from outside there is the construction, the startup and
// what QMainWindow offers; the controls are found by their object names.
#include <QHash>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

#include "app/inventory.h"
#include "platform/platform.h"

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QueueJournal;
class QTimer;

namespace settingkeys {
struct Key;
}

class VTPro3 : public QMainWindow {
    Q_OBJECT
public:
    // Every piece of the platform must be given: a missing one throws
    // std::invalid_argument naming it.
    explicit VTPro3(const Platform &platform, QWidget *parent = nullptr);
    ~VTPro3() override;

    // Startup: the stored settings and the seven remote settings; the window is
    // shown after it returns.
    void Form_Load();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // ---- Window and lifecycle (app/) ----
    void Form_Unload(qint16 &cancel);
    void Form_Resize();
    void Timer1_Timer();

    // ---- Friend queue and speed actions (queue/) ----
    void wbBro1_StatusTextChange(const QString &text);
    void mnuNumbers_Click();
    void cmdAddOne_Click();
    void mnuSAdd_Click();
    void mnuSCom_Click();
    void mnuSMsg_Click();
    void mnuAddFriend_Click();
    void mnuComment_Click();
    void mnuMessage_Click();
    void cmdCls_Click();
    void cmdExp2_Click();
    void mnuQueue_Click();
    void mnuTakeBack_Click();
    void cmdQDelete_Click();
    void cmdQClear_Click();

    // ---- Browser panel (browser/) ----
    void cmdGo_Click();
    void txtUrl_KeyPress(int &keyAscii);
    void cmdHome_Click();
    void cmdGoogle_Click();
    void cmdOne_Click();
    void cmdTwo_Click();
    void cmdThree_Click();
    void cmdFour_Click();
    void cmdForward_Click();
    void cmdRefresh_Click();
    void cmdStop_Click();
    void cmdGo2_Click();
    void txtURL2_KeyPress(int &keyAscii);
    void wbBro1_DownloadBegin();
    void wbBro1_DownloadComplete();
    void Form_DragDrop(QWidget *source, double x, double y);
    void wbBro1_DragDrop(QWidget *source, double x, double y);
    void cmdOne_MouseDown(int button, int shift, double x, double y);
    void cmdTwo_MouseDown(int button, int shift, double x, double y);
    void cmdThree_MouseDown(int button, int shift, double x, double y);
    void cmdFour_MouseDown(int button, int shift, double x, double y);
    void cmdForward_MouseDown(int button, int shift, double x, double y);
    void cmdRefresh_MouseDown(int button, int shift, double x, double y);
    void cmdStop_MouseDown(int button, int shift, double x, double y);
    void cmdAddOne_MouseDown(int button, int shift, double x, double y);

    // ---- Comment styling (styling/) ----
    void cboFont_Click();
    void cboColor_Click();
    void cboSize_Click();
    void cmdCopy_Click();

    // ---- Movies and tool view (movies/) ----
    void Timer2_Timer();
    void mnuVTTool_Click();

private:
    // ---- Controls (design-time values in app/vtpro3_create.cpp) ----
    QWidget *form = nullptr;  // the client area below the menu bar

    MoviePanel *swfOne = nullptr;
    QLineEdit *txtUrl = nullptr;
    QLineEdit *txtST = nullptr;
    QPushButton *cmdGo = nullptr;
    QPushButton *cmdOne = nullptr;
    QPushButton *cmdForward = nullptr;
    QPushButton *cmdGoogle = nullptr;
    MoviePanel *swfThree = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdHome = nullptr;
    MoviePanel *swfFive = nullptr;
    WebBrowser *wbBro1 = nullptr;

    QFrame *Frame1 = nullptr;
    QLabel *lblDone = nullptr;
    QPushButton *cmdSwitch = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblCount = nullptr;
    MoviePanel *swfFour = nullptr;
    QPushButton *cmdTwo = nullptr;
    QPushButton *cmdThree = nullptr;
    QPushButton *cmdFour = nullptr;
    QPushButton *cmdAddOne = nullptr;

    QLineEdit *txtNmbr = nullptr;
    QPushButton *cmdCls = nullptr;
    QPushButton *cmdExp2 = nullptr;
    QLineEdit *txt1st = nullptr;
    QLineEdit *txt2nd = nullptr;
    QLineEdit *txt3rd = nullptr;
    QListWidget *lstOne = nullptr;

    MoviePanel *swfTwo = nullptr;
    WebBrowser *wbBro2 = nullptr;
    QLabel *lblFF = nullptr;
    QComboBox *cboFont = nullptr;
    QComboBox *cboColor = nullptr;
    QComboBox *cboSize = nullptr;
    QPushButton *cmdCopy = nullptr;
    QLabel *lblText = nullptr;
    QLineEdit *txtH = nullptr;
    QPushButton *cmdGo2 = nullptr;
    QLineEdit *txtURL2 = nullptr;

    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    // The short note after a capture: a tooltip-like window that takes no
    // focus and goes by itself.
    QLabel *lblNote = nullptr;
    QTimer *m_noteTimer = nullptr;

    // The queue window, made when it is first opened (queue/queuewindow.cpp).
    QDialog *frmQueue = nullptr;
    QLabel *lblQueue = nullptr;
    QTableView *lstQueue = nullptr;
    QPushButton *cmdQDelete = nullptr;
    QPushButton *cmdQClear = nullptr;
    void createQueueWindow();
    void showQueueState();
    // Removes these rows of the queue and lowers the count by as many.
    void removeQueuedRows(QList<int> rows);
    QPersistentModelIndex m_lastCapture;
    // Every change of the queue is journaled; after an abnormal end the next
    // start offers the queue back once the window shows.
    std::unique_ptr<QueueJournal> m_journal;
    void offerQueueBack();  // the ID the last F1 added, while it waits
    Inet *Inet1 = nullptr;

    QMenu *mnuTools = nullptr;
    QAction *mnuAddFriend = nullptr;
    QAction *mnuComment = nullptr;
    QAction *mnuMessage = nullptr;
    QAction *mnuVTTool = nullptr;
    QAction *mnuNumbers = nullptr;
    QAction *mnuTakeBack = nullptr;
    QAction *mnuQueue = nullptr;
    QAction *mnuCC = nullptr;
    QMenu *mnuSS = nullptr;
    QAction *mnuSAdd = nullptr;
    QAction *mnuSCom = nullptr;
    QAction *mnuSMsg = nullptr;
    QAction *mnuF1 = nullptr;
    QAction *mnuF2 = nullptr;
    QAction *mnuF3 = nullptr;
    QAction *mnuF4 = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuAbout = nullptr;
    QAction *mnuKorvath = nullptr;
    QAction *mnuNada = nullptr;

    // ---- Program state ----
    QString nbrValue;
    QString sizeValue;
    QString fontValue;
    QString colorValue;
    QString homeUrl;
    qint16 movieNumber = 0;
    QString idMarker;
    qint16 idOffset = 0;
    QString searchUrl;
    // The page the Speed button opens; its caption shows it.
    inventory::SpeedMode m_speedMode = inventory::SpeedMode::Add;

    // ---- Configuration (section "Config" of the settings store) ----
    QString publisherUrl;
    QString accessCodeHash;    // the access code's salted hash (core/accesscode.h)
    QString accessCodeSha256;  // the older bare SHA-256, while no hash is stored
    QString appName() const;   // the program's folder followed by "\RegistrySettings"

    // The window's outer size in twips, frame and menu bar included; a minimised
    // window reports the small size of its icon.
    double windowWidthTwips() const;
    double windowHeightTwips() const;
    // Writes a combo box's list index as a program would: selects the entry and
    // runs the combo box's click handler before returning; false when the index
    // is outside -1 .. last entry.
    bool setListIndex(QComboBox *combo, int index);
    int listIndex(const QComboBox *combo) const;

    void createControls();
    QWidget *makeControl(const inventory::Control &row, QWidget *parent);
    void createMenus();
    void connectEvents();
    void setTabOrder();
    void placeOnScreen();
    // A key's text in the store under the program's application name; empty when missing.
    QString storedSetting(const settingkeys::Key &key) const;
    // A configuration key's text, or its default where the store has none.
    QString configSetting(const settingkeys::Key &key) const;

    // browser/: drag-to-move
    void beginDrag(QPushButton *button, int mouseButton);
    void setUpDragAndDrop();

    // styling/: the composer pass shared by the three combo boxes
    void composerPass();

    // queue/ and browser/ navigation helpers
    // The friend queue's count as the label shows it; nothing when it is not a number.
    std::optional<double> queueCount() const;
    // Writes the count label; a count too wide for it is drawn narrower, never cut.
    void setQueueCount(double count);
    // Shows the note at the pointer when the hovered link came from the pointer,
    // else beside the count label; the count label's accessible description
    // carries the same text for screen readers.
    void showNote(const QString &text);
    // Keeps m_waiting in step with the queue's list, whoever changes it.
    void watchQueue();
    QHash<QString, int> m_waiting;   // how often each ID waits in the queue
    bool m_statusByPointer = false;  // the status text came from the pointer moving
    QPoint m_statusPointer{-1, -1};  // where the pointer was at the last status change
    void setTemplatePanelVisible(bool visible);
    void selectSpeedMode(inventory::SpeedMode mode);
    // F2/F3/F4: the action page of the hovered member, through the Go action.
    void openForHoveredMember(const QLineEdit *prefixBox);
    bool isAccessCode(const QString &text);
    // The code once blanks at the ends are trimmed and letter case folded:
    // such text is never opened as an address.
    bool readsAsAccessCode(const QString &text);
    void goBack(int steps);
    void enterInAddressBox(int &keyAscii, void (VTPro3::*go)(), WebBrowser *browser);
    // The Go action behind cmdGo_Click; false when it started no navigation
    // (the access code, or an address the browser refused).
    bool goAction();
    // Writes an address that the program formed into txtUrl; the Go action
    // hands it to the browser as it stands. Text the person edits in txtUrl
    // (or txtURL2) is typed, and the browser may complete it as an address bar
    // does.
    void setFormedAddress(const QString &address);
    // The speed and single-profile actions: the formed address, then the Go
    // action; when that opens nothing the address box gets its old text back,
    // a box tells the person which address was refused and why (followed by
    // `refusedNote`), and the result is false.
    bool goToFormedAddress(const QString &address, const QString &refusedNote = {});
    bool m_txtUrlTyped = false;
    bool m_txtURL2Typed = false;
    // Typed text in `box` that its browser refused: a short note under the box
    // says why, and Enter leaves the focus in the box.
    void refuseTypedAddress(QLineEdit *box);
    QLabel *m_addressNote = nullptr;
    QLineEdit *m_refusedBox = nullptr;  // set by the Go action that refused the box's text

    // Control groups, each listed once in control creation.
    using ClickHandler = void (VTPro3::*)();
    using MouseDownHandler = void (VTPro3::*)(int button, int shift, double x, double y);
    struct Draggable {
        QPushButton *button;
        MouseDownHandler mouseDown;
    };
    struct BandPlace {
        QWidget *control;
        double offset;  // from the main browser's lower edge
    };
    QList<Draggable> m_draggable;     // the eight buttons that can be dragged
    QList<QWidget *> m_toolViewBand;  // shown and hidden by the tool view, in this order
    QList<BandPlace> m_bandPlaces;    // the same band as the layout table places it
    QList<QWidget *> m_templatePanel;
    QList<std::pair<QComboBox *, ClickHandler>> m_comboClicks;  // the composer's three combo boxes

    // layout: the band beneath the main browser, at its offsets from the browser's lower edge
    void placeBand();
    class DragWatcher;  // watches the buttons that can be dragged and the window's surface
    DragWatcher *m_dragWatcher = nullptr;
    void dropControl(QWidget *source, double x, double y);

    Platform m_platform;
    bool m_shownOnce = false;

    // The window's outer size as the last layout pass read it. The window
    // manager frames the window only after it is first shown, so the first
    // pass reads a size without the frame; when the frame becomes known (the
    // window moves into it, or is activated) the pass runs again.
    QSize m_laidOutFrameSize;
    void moveEvent(QMoveEvent *event) override;
    void layoutIfFrameChanged();
};
