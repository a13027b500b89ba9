// Drag-to-move of the eight buttons: a press arms the drag, a move beyond the
// platform's drag distance starts it, and a drop on the window's free surface
// or on the main browser centres the button on the drop point. A press and
// release without that move stays a plain click.
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "app/vtpro3.h"
#include "core/twips.h"

namespace {

// Mouse buttons and shift keys as the MouseDown handlers receive them.
int buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool isControlDrag(const QDropEvent *e) {
    return e->mimeData()->hasFormat(QLatin1String(kControlDragFormat));
}

}  // namespace

// Watches the buttons that can be dragged for presses and moves, and the
// window's surface for drops; everything else passes through. It keeps the
// state of a drag in the making: the button pressed and where.
class VTPro3::DragWatcher : public QObject {
public:
    DragWatcher(VTPro3 *window, const QList<Draggable> &draggable)
        : QObject(window), m_window(window), m_draggable(draggable) {
        for (const Draggable &d : m_draggable)
            d.button->installEventFilter(this);
        m_window->form->setAcceptDrops(true);
        m_window->form->installEventFilter(this);
    }

    // The pressed button becomes a drag once the pointer has moved far enough.
    void arm(QPushButton *button) { m_candidate = button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only pointer and drag events concern a drag. The others pass at once,
        // without a look at the window: its buttons still send events while the
        // window is being destroyed, when its own members are gone.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                break;
            default:
                return false;
        }
        if (watched == m_window->form)
            return surfaceEvent(event);
        for (const Draggable &d : m_draggable)
            if (watched == d.button)
                return buttonEvent(d, event);
        return false;
    }

private:
    bool buttonEvent(const Draggable &d, QEvent *event) {
        QPushButton *button = d.button;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto *e = static_cast<QMouseEvent *>(event);
                m_pressGlobal = e->globalPosition();
                (m_window->*d.mouseDown)(buttonCode(e->button()), shiftCode(e->modifiers()),
                                         twips::toTwips(button, e->position().x()),
                                         twips::toTwips(button, e->position().y()));
                return false;  // the button still sees the press, so a plain click stays a click
            }
            case QEvent::MouseMove: {
                auto *e = static_cast<QMouseEvent *>(event);
                if (m_candidate != button || e->buttons() == Qt::NoButton)
                    return false;
                const QPointF moved = e->globalPosition() - m_pressGlobal;
                if (moved.manhattanLength() < QApplication::startDragDistance())
                    return false;
                m_candidate = nullptr;
                run(button);
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                    m_candidate = nullptr;
                return false;
            default:
                return false;
        }
    }

    // Only the free surface takes a drop: over a child control (a label, the
    // frame, a movie panel) the drop is refused.
    bool surfaceEvent(QEvent *event) {
        switch (event->type()) {
            case QEvent::DragEnter: {
                auto *e = static_cast<QDragEnterEvent *>(event);
                if (!isControlDrag(e))
                    return false;
                e->setDropAction(Qt::MoveAction);
                e->accept();
                return true;
            }
            case QEvent::DragMove: {
                auto *e = static_cast<QDragMoveEvent *>(event);
                if (!isControlDrag(e))
                    return false;
                if (onFreeSurface(e->position())) {
                    e->setDropAction(Qt::MoveAction);
                    e->accept();
                } else {
                    e->ignore();
                }
                return true;
            }
            case QEvent::Drop: {
                auto *e = static_cast<QDropEvent *>(event);
                if (!isControlDrag(e))
                    return false;
                auto *source = qobject_cast<QWidget *>(e->source());
                if (!source || !onFreeSurface(e->position())) {
                    e->ignore();
                    return true;
                }
                e->setDropAction(Qt::MoveAction);
                e->accept();
                QWidget *form = m_window->form;
                m_window->Form_DragDrop(source, twips::toTwips(form, e->position().x()),
                                        twips::toTwips(form, e->position().y()));
                return true;
            }
            default:
                return false;
        }
    }

    bool onFreeSurface(QPointF pos) const {
        QWidget *form = m_window->form;
        return form->rect().contains(pos.toPoint()) && !form->childAt(pos.toPoint());
    }

    // The drag shows the button itself, centred on the pointer: where it is
    // dropped is where the button lands.
    void run(QPushButton *button) {
        const QPixmap face = button->grab();
        QPixmap image(face.size());
        image.setDevicePixelRatio(face.devicePixelRatio());
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.drawPixmap(0, 0, face);
            p.setPen(QPen(m_window->palette().color(QPalette::Highlight), 2, Qt::DashLine));
            p.drawRect(QRectF(QPointF(1, 1), face.deviceIndependentSize() - QSizeF(2, 2)));
        }

        auto *mime = new QMimeData;
        mime->setData(QLatin1String(kControlDragFormat), button->objectName().toUtf8());
        auto *drag = new QDrag(button);  // the drag deletes itself when it ends
        drag->setMimeData(mime);
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(qRound(face.deviceIndependentSize().width() / 2),
                                qRound(face.deviceIndependentSize().height() / 2)));
        drag->exec(Qt::MoveAction, Qt::MoveAction);

        // The release went to the drag, so the button must not stay pressed.
        button->setDown(false);
    }

    VTPro3 *m_window;
    const QList<Draggable> m_draggable;
    QPointer<QPushButton> m_candidate;  // pressed; becomes a drag once moved far enough
    QPointF m_pressGlobal;
};

void VTPro3::setUpDragAndDrop() {
    m_dragWatcher = new DragWatcher(this, m_draggable);
}

void VTPro3::beginDrag(QPushButton *button, int mouseButton) {
    // Any mouse button may drag.
    if (mouseButton != 0)
        m_dragWatcher->arm(button);
}

void VTPro3::dropControl(QWidget *source, double x, double y) {
    // Centred on the drop point; exact halves, size unchanged, no clamping.
    if (!source)
        return;
    twips::move(source, x - twips::width(source) / 2, y - twips::height(source) / 2);
}

void VTPro3::Form_DragDrop(QWidget *source, double x, double y) {
    dropControl(source, x, y);
}

void VTPro3::wbBro1_DragDrop(QWidget *source, double x, double y) {
    // The browser reports the point from its own corner.
    dropControl(source, x + twips::left(wbBro1), y + twips::top(wbBro1));
}

void VTPro3::cmdOne_MouseDown(int button, int, double, double) {
    beginDrag(cmdOne, button);
}
void VTPro3::cmdTwo_MouseDown(int button, int, double, double) {
    beginDrag(cmdTwo, button);
}
void VTPro3::cmdThree_MouseDown(int button, int, double, double) {
    beginDrag(cmdThree, button);
}
void VTPro3::cmdFour_MouseDown(int button, int, double, double) {
    beginDrag(cmdFour, button);
}
void VTPro3::cmdForward_MouseDown(int button, int, double, double) {
    beginDrag(cmdForward, button);
}
void VTPro3::cmdRefresh_MouseDown(int button, int, double, double) {
    beginDrag(cmdRefresh, button);
}
void VTPro3::cmdStop_MouseDown(int button, int, double, double) {
    beginDrag(cmdStop, button);
}
void VTPro3::cmdAddOne_MouseDown(int button, int, double, double) {
    beginDrag(cmdAddOne, button);
}
