// Every caption of the window fits inside its control's designed rectangle in
// the window's own font, with the style's margins: each button's text inside
// its frame and margin, each label's text inside its contents. Also the
// captions the program gives the controls later (the speed modes, the
// progress label, the clock's largest second).
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "fakes.h"

// Measures each caption in its control's font and compares it with the space inside the control.
// fits_data() pairs control names with texts, and fits() works out the space by the rules for a
// button or a label. One window, made before the first test, serves all rows, which is possible
// because the tests only read from it. readableFont() keeps the captions from fitting merely
// because the font is tiny.
class TestCaptions : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;

private slots:
    void initTestCase() {
        fx = std::make_unique<WindowFixture>(QStringLiteral("http://127.0.0.1:1"));
        fx->make(false);
        fx->window->show();
        // Waits for the window to be on screen, so that fonts, style and sizes are the final ones
        // when measured.
        QVERIFY(QTest::qWaitForWindowExposed(fx->window));
    }
    void cleanupTestCase() { fx.reset(); }

    void fits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("atCreation");  // the control shows it when the window is created
        auto row = [](const char *name, const char *caption, bool atCreation = true) {
            // The caption is part of the row name because Label1, lblDone and cmdAddOne come up
            // more than once.
            QTest::addRow("%s %s", name, caption)
                << QString::fromLatin1(name) << QString::fromLatin1(caption) << atCreation;
        };
        row("cmdGo", "Go");
        row("cmdOne", "Back x1");
        row("cmdForward", "Forward");
        row("cmdGoogle", "Google Search");
        row("cmdStop", "Stop");
        row("cmdRefresh", "Refresh");
        row("cmdHome", "Mspc Home");
        row("cmdSwitch", "Off");
        row("Label2", "0");
        row("Label1", "0");
        row("Label1", "60", false);
        row("Label3", "Speed#:");
        row("lblCount", "0");
        row("lblDone", "Working", false);
        row("lblDone", "Done", false);
        row("cmdTwo", "Back x2");
        row("cmdThree", "Back x3");
        row("cmdFour", "Back x4");
        row("cmdAddOne", "Speed Add");
        row("cmdAddOne", "Speed Com", false);
        row("cmdAddOne", "Speed Msg", false);
        row("cmdCls", "Cls");
        row("cmdExp2", "Expand");
        row("lblFF", "Text Font/Colors:");
        row("cmdCopy", "Copy");
        row("lblText", "Your text appears like this...");
        row("cmdGo2", "Go!");
    }
    void fits() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, atCreation);
        QWidget *control = fx->find(name);
        const QFontMetrics fm(control->font());
        const int width = fm.horizontalAdvance(caption);
        int room = 0, roomHeight = 0;

        if (auto *button = qobject_cast<QPushButton *>(control)) {
            // Catches a table that no longer agrees with the window; later captions are measured
            // without being set on the control.
            if (atCreation)
                QCOMPARE(button->text(), caption);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = caption;
            const QStyle *style = button->style();
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
            // The frame is taken off on both sides, the style's margin once for the whole width:
            // 100 px with a frame of 2 and a margin of 6 leaves 90.
            room = button->width() - 2 * frame - margin;
            roomHeight = button->height() - 2 * frame;
        } else {
            auto *label = qobject_cast<QLabel *>(control);
            // A control that is neither a button nor a label fails here, before the pointer is
            // used.
            QVERIFY2(label, qPrintable(name));
            if (atCreation)
                QCOMPARE(label->text(), caption);
            // A label's margin() isn't part of contentsRect(), so it is taken off by hand on all
            // four sides.
            const QRect contents = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            room = contents.width();
            roomHeight = contents.height();
        }
        // An exact fit passes. The message names the family really in use, since a substituted
        // font changes the widths.
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 px of text in %2 px (%3)")
                                               .arg(width)
                                               .arg(room)
                                               .arg(QFontInfo(control->font()).family())));
        QVERIFY2(fm.height() <= roomHeight,
                 qPrintable(QStringLiteral("%1 px high in %2 px").arg(fm.height()).arg(roomHeight)));
    }

    void readableFont() {
        // The font that makes the captions fit is still one a person reads.
        const QFontInfo info(fx->find(QStringLiteral("Label3"))->font());
        QVERIFY2(info.pixelSize() >= 10, qPrintable(QString::number(info.pixelSize())));
        // A fixed-pitch face would suggest that a fallback font was picked.
        QVERIFY(!info.fixedPitch());
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
