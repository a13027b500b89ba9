/*
 * Performs a person's actions on the window and checks first that each is possible: the control is
 * visible, enabled and, for typing, focused. A fresh server and fixture are made before each test;
 * start then builds the window and makes it active, which the typing helpers need for keyboard
 * focus. A failed check is recorded for the running test but ends only the helper it is in, so the
 * calling test function carries on unless it looks for the failure.
 */
#include "windowtest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>

namespace {
// The access code that reveals the template panel, as configured by default.
const QString kAccessCode = QStringLiteral("806.qkz");
}  // namespace

void WindowTest::init() {
    server = std::make_unique<DemoServer>();
    QVERIFY(server->start(120));
    // The fixture is built from the server's address, so the server has to be running by now.
    fx = std::make_unique<WindowFixture>(server->baseUrl());
}

void WindowTest::cleanup() {
    // The reverse of the order in init: the fixture goes while the server it points at still
    // exists. The plain pointer w is cleared so that it doesn't outlast the window.
    fx.reset();
    server.reset();
    w = nullptr;
}

VTPro3 *WindowTest::start(bool runStartup) {
    w = fx->make(runStartup);
    w->show();
    w->activateWindow();
    // Only a warning, since tests that use no keyboard can still pass; clickInto reports the
    // missing focus where it matters.
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

void WindowTest::click(const QString &name, Qt::MouseButton button) {
    auto *control = find<QWidget>(name);
    QVERIFY2(control->isVisible(), qPrintable(name + QStringLiteral(" can't be seen")));
    QVERIFY2(control->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
    QTest::mouseClick(control, button);
}

QLineEdit *WindowTest::clickInto(const QString &name) {
    auto *control = find<QWidget>(name);
    auto *box = qobject_cast<QLineEdit *>(control);
    // A combo box that isn't editable has no line edit, so box stays null and the fault below is
    // "takes no typing".
    if (auto *combo = qobject_cast<QComboBox *>(control))
        box = combo->lineEdit();
    // The null test has to come first, as the later ones go through the pointer. The first fault
    // found is the one reported.
    const char *fault = !box                ? " takes no typing"
                        : !box->isVisible() ? " can't be seen"
                        : !box->isEnabled() ? " is disabled"
                                            : nullptr;
    if (!fault) {
        QTest::mouseClick(box, Qt::LeftButton);
        if (!box->hasFocus())
            fault = " took no keyboard focus";
    }
    if (fault) {
        // QVERIFY2 can't be used here: on failure it executes a return without a value, and this
        // function returns a pointer.
        QTest::qFail(qPrintable(name + QLatin1String(fault)), __FILE__, __LINE__);
        return nullptr;
    }
    return box;
}

void WindowTest::type(const QString &name, const QString &text) {
    QLineEdit *box = clickInto(name);
    if (!box)
        return;
    // Selecting everything first makes the typed text replace the old content instead of being
    // inserted into it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // An empty text sends no keys, which would leave the selected content in place, so it is
    // deleted explicitly.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void WindowTest::press(const QString &name, Qt::Key key) {
    if (QLineEdit *box = clickInto(name))
        QTest::keyClick(box, key);
}

void WindowTest::pick(const QString &name, const QString &entry) {
    auto *combo = find<QComboBox>(name);
    QVERIFY2(combo->isVisible(), qPrintable(name + QStringLiteral(" can't be seen")));
    const int index = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(entry + QStringLiteral(" is not in ") + name));

    // The style is asked where the arrow lies, because a click on the middle of an editable combo
    // box would land in its text field and open no list.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QPoint at = list->visualRect(list->model()->index(index, 0)).center();
    // The pointer travels over the list to the entry (moving it where it already
    // rests would not count as a move, and the list takes a release without a
    // move as the end of the click that opened it).
    QTest::mouseMove(list->viewport(), QPoint(1, 1));
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Waits until the list has closed, so that the next action doesn't meet a popup still covering
    // the window.
    QTRY_VERIFY(!list->isVisible());
}

QString WindowTest::text(const QString &name) const {
    QWidget *control = find(name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return {};  // a movie panel, a browser, a list or a frame shows no text of its own
}

void WindowTest::revealTemplatePanel() {
    type(QStringLiteral("txtUrl"), kAccessCode);
    click(QStringLiteral("cmdGo"));
    QVERIFY(find("txt1st")->isVisible());
}
