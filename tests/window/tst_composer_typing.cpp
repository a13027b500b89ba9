// Texts typed into the composer's combo boxes with real keys: each stays exactly
// as typed when the focus moves on (Tab, Enter, a click elsewhere) and runs no
// pass; the next pick composes the tag from it as it stands.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fakes.h"

namespace {

const QString kUnreachable = QStringLiteral("http://127.0.0.1:1");

// The window shown and active, with the tool view on so the composer is visible.
struct Composer {
    WindowFixture fx{kUnreachable};
    VTPro3 *w = nullptr;
    Composer() {
        w = fx.make();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        fx.trigger(QStringLiteral("mnuVTTool"));
        QVERIFY(fx.find(QStringLiteral("cboFont"))->isVisible());
    }
    QComboBox *combo(const QString &name) const { return fx.find<QComboBox>(name); }
    QString tag() const { return fx.find<QLineEdit>(QStringLiteral("txtH"))->text(); }
    QLabel *preview() const { return fx.find<QLabel>(QStringLiteral("lblText")); }

    // Clicks into the combo box's text field, selects what it holds and types over it.
    void typeInto(QComboBox *c, const QString &text) const {
        QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(c->lineEdit()->hasFocus());
        QTest::keyClick(c->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c->lineEdit(), text);
    }
    // Moves the focus away from the combo box as a person does.
    void leave(QComboBox *c, const QString &how) const {
        if (how == u"Tab") {
            QTest::keyClick(c->lineEdit(), Qt::Key_Tab);
        } else if (how == u"Enter") {
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
            QTest::keyClick(c->lineEdit(), Qt::Key_Tab);
        } else {
            auto *other = fx.find<QLineEdit>(QStringLiteral("txtURL2"));
            QTest::mouseClick(other, Qt::LeftButton);
        }
        QTRY_VERIFY(!c->lineEdit()->hasFocus());
    }
};

}  // namespace

class TestComposerTyping : public QObject {
    Q_OBJECT
private slots:
    void typedTextStays_data() {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");

        for (const char *how : {"Tab", "Enter", "click"}) {
            // Lower case where an entry starts with the same letters.
            QTest::addRow("red, %s", how) << "cboColor"
                                          << "red" << how;
            QTest::addRow("comic, %s", how) << "cboFont"
                                            << "comic" << how;
            // The start of an entry: "1" is not "10".
            QTest::addRow("1, %s", how) << "cboSize"
                                        << "1" << how;
            // An entry typed in full is still typing, not a pick.
            QTest::addRow("Magenta, %s", how) << "cboColor"
                                              << "Magenta" << how;
            QTest::addRow("24, %s", how) << "cboSize"
                                         << "24" << how;
        }
    }
    void typedTextStays() {
        QFETCH(QString, combo);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        Composer c;
        QComboBox *box = c.combo(combo);
        const QString tag = c.tag();
        const QFont font = c.preview()->font();
        const QColor colour = c.preview()->palette().color(QPalette::WindowText);

        c.typeInto(box, typed);
        QCOMPARE(box->currentText(), typed);
        c.leave(box, leave);
        QCoreApplication::processEvents();  // whatever leaving posted

        QCOMPARE(box->currentText(), typed);
        // No pass ran: the tag and the preview are as startup left them.
        QCOMPARE(c.tag(), tag);
        QCOMPARE(c.preview()->font(), font);
        QCOMPARE(c.preview()->palette().color(QPalette::WindowText), colour);
    }

    void nextPickUsesTypedTexts() {
        Composer c;
        QComboBox *font = c.combo(QStringLiteral("cboFont"));
        QComboBox *colour = c.combo(QStringLiteral("cboColor"));
        QComboBox *size = c.combo(QStringLiteral("cboSize"));
        c.typeInto(colour, QStringLiteral("red"));
        c.leave(colour, QStringLiteral("Tab"));
        c.typeInto(size, QStringLiteral("1"));
        c.leave(size, QStringLiteral("click"));

        // A pick with the arrow key in the font list runs the pass.
        QTest::mouseClick(font->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(font->lineEdit()->hasFocus());
        QTest::keyClick(font->lineEdit(), Qt::Key_Down);
        QCOMPARE(font->currentText(), QStringLiteral("Arial Black"));
        // The colour goes in as typed and keeps the preview's colour; the size
        // has no HTML size of its own, so the tag keeps the earlier digit.
        QCOMPARE(c.tag(), QStringLiteral(R"(<font face="Arial Black" size="2" color="red">)"));
        QCOMPARE(c.preview()->font().pointSizeF(), 1.0);
        QCOMPARE(c.preview()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QCOMPARE(colour->currentText(), QStringLiteral("red"));
        QCOMPARE(size->currentText(), QStringLiteral("1"));

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(c.fx.find<QPushButton>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), c.tag());
    }
};

QTEST_MAIN(TestComposerTyping)
#include "tst_composer_typing.moc"
