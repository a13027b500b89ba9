/*
 * Puts up the modal boxes for a page's alert, confirm and prompt and for the resend question, each
 * a PageBox that lives for one call. Buttons and the prompt's field must be set up before ask(),
 * because ask() measures them in fitToScreen(), which has fittedLines() cut the text to the height
 * left. The typed text and the check box are read after ask() returns, while the box object still
 * exists.
 */
#include "platform/pagedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines) {
    QStringList lines;
    // No room for a line gives an empty list, so the code below can count on at least one line.
    if (maxLines < 1)
        return lines;
    width = qMax(width, 1);
    const QFontMetrics metrics(font);
    bool cut = false;
    qsizetype from = 0;
    // The comparison includes the end of the text, so a final line feed yields a last empty line:
    // "a\n" gives "a" and "", and an empty text gives one empty line.
    while (from <= text.size()) {
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        // Every character is at least a pixel wide, so no more of a long
        // paragraph than this can be shown; the rest is never laid out.
        const qsizetype room = qsizetype(maxLines - lines.size()) * width;
        // With 3 lines left and a width of 500, at most 1500 characters go to the layout, however
        // long the paragraph is.
        QString paragraph = text.mid(from, qMin(end - from, room));
        if (end - from > room)
            cut = true;
        // Takes off the carriage return of a CRLF line end; a paragraph of nothing else becomes an
        // empty line.
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        if (paragraph.isEmpty()) {
            lines << QString();
        } else {
            QTextLayout layout(paragraph, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // A valid line at this point means that text is left over after maxLines lines, so
                // the last one kept needs the ellipsis.
                if (lines.size() == maxLines) {
                    cut = true;
                    break;
                }
                // Setting the width decides how much text the line takes, so its start and length
                // can be read only afterwards, and the next createLine() goes on from there.
                line.setLineWidth(width);
                QString part = paragraph.mid(line.textStart(), line.textLength());
                while (part.endsWith(u' '))
                    part.chop(1);
                lines << part;
            }
            layout.endLayout();
        }
        if (cut)
            break;
        from = end + 1;
    }
    // The ellipsis is added before eliding, so a last line that fits by itself still shows that
    // text follows; elidedText() shortens it only when the two together are wider than the box.
    if (cut && !lines.isEmpty())
        lines.last() = metrics.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, width);
    return lines;
}

namespace {

// One box of the page: its text (as much as fits the screen), a text field
// for a prompt, the check box when offered, and its buttons, which always
// stay on the screen.
class PageBox : public QDialog {
public:
    PageBox(QWidget *parent, const QString &caption, const QString &text, bool offerStop) : QDialog(parent) {
        setWindowTitle(caption);
        setObjectName(QStringLiteral("pageBox"));
        auto *layout = new QVBoxLayout(this);
        // The dialog takes its layout's size hint and can't be resized, so the lines that
        // fitToScreen() puts into the label settle its size.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("text"));
        // The page's text is shown as it stands, never read as markup.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_text);
        m_answer = new QLineEdit(this);
        m_answer->setObjectName(QStringLiteral("answer"));
        // Stays hidden unless askForText() shows it; fitToScreen() then counts its height.
        m_answer->hide();
        layout->addWidget(m_answer);
        if (offerStop) {
            m_stop = new QCheckBox(QStringLiteral("Don't let this page ask again"), this);
            m_stop->setObjectName(QStringLiteral("stopAsking"));
            layout->addWidget(m_stop);
        }
        m_buttons = new QDialogButtonBox(this);
        layout->addWidget(m_buttons);
        // Ok and Yes have accepting roles, Cancel and No rejecting ones, so the result of exec()
        // is enough to tell the answers apart.
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The label stays empty until fitToScreen() knows how many lines there is room for.
        m_fullText = text;
    }

    QPushButton *addButton(QDialogButtonBox::StandardButton which) { return m_buttons->addButton(which); }
    void askForText(const QString &suggested) {
        m_answer->setText(suggested);
        // With the suggestion selected, typing replaces it.
        m_answer->selectAll();
        m_answer->show();
    }
    QString answer() const { return m_answer->text(); }
    QLineEdit *answerField() const { return m_answer; }
    // m_stop is null when the check box wasn't offered, which counts as not ticked.
    bool stopAsking() const { return m_stop && m_stop->isChecked(); }

    // Shows the box and waits for the answer; true when accepted.
    bool ask(QWidget *focus) {
        fitToScreen();
        (focus ? focus : m_buttons)->setFocus(Qt::OtherFocusReason);
        return exec() == QDialog::Accepted;
    }

private:
    void fitToScreen() {
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QFontMetrics metrics(m_text->font());
        // Room for the window manager's frame and the box's own margins.
        const int textWidth = qMax(120, qMin(560, avail.width() - 120));
        // isHidden() tells whether the field was hidden explicitly; isVisible() would be false for
        // every child here, as the dialog isn't shown yet.
        const int others = m_buttons->sizeHint().height() + (m_stop ? m_stop->sizeHint().height() : 0) +
                           (m_answer->isHidden() ? 0 : m_answer->sizeHint().height());
        const int reserve = others + 4 * layout()->spacing() + 2 * 12 + 80;
        // With 768 pixels of height, buttons 30 high, no field or check box and a spacing of 6,
        // the reserve is 30 + 24 + 24 + 80 = 158; a line spacing of 17 then allows 610 / 17 = 35
        // lines.
        const int maxLines = qMax(1, (avail.height() - reserve) / qMax(1, metrics.lineSpacing()));
        const QStringList lines = fittedLines(m_fullText, m_text->font(), textWidth, maxLines);
        m_text->setText(lines.join(u'\n'));
        // Wide enough to show the caption whole beside the frame's buttons.
        const int captionWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle()) + 140;
        // On a screen 1024 wide, a caption of 200 pixels gives min(340, 944) - 24 = 316.
        m_text->setMinimumWidth(qMin(captionWidth, avail.width() - 80) - 24);
    }

    QString m_fullText;
    QLabel *m_text = nullptr;
    QLineEdit *m_answer = nullptr;
    QCheckBox *m_stop = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

}  // namespace

void PageDialogs::alert(QWidget *parent, const QString &caption, const QString &text, bool *stopAsking) {
    // The pointer converts to bool: the check box is offered exactly when the caller passes
    // somewhere to store its state.
    PageBox box(parent, caption, text, stopAsking);
    QPushButton *ok = box.addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    box.ask(ok);
    if (stopAsking)
        *stopAsking = box.stopAsking();
}

bool PageDialogs::confirm(QWidget *parent, const QString &caption, const QString &text, bool *stopAsking) {
    PageBox box(parent, caption, text, stopAsking);
    QPushButton *ok = box.addButton(QDialogButtonBox::Ok);
    box.addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    const bool accepted = box.ask(ok);
    if (stopAsking)
        *stopAsking = box.stopAsking();
    return accepted;
}

bool PageDialogs::prompt(QWidget *parent, const QString &caption, const QString &text,
                         const QString &suggested, QString *answer, bool *stopAsking) {
    PageBox box(parent, caption, text, stopAsking);
    box.askForText(suggested);
    box.addButton(QDialogButtonBox::Ok)->setDefault(true);
    box.addButton(QDialogButtonBox::Cancel);
    const bool accepted = box.ask(box.answerField());
    if (stopAsking)
        *stopAsking = box.stopAsking();
    // On Cancel *answer keeps what the caller had in it.
    if (accepted && answer)
        *answer = box.answer();
    return accepted;
}

bool PageDialogs::resend(QWidget *parent, const QString &caption) {
    PageBox box(parent, caption, QStringLiteral("This page was the result of sending a form. Send it again?"),
                false);
    // Push buttons in a dialog are auto-default, so Enter would press Yes once it had the focus.
    // With that off, Enter goes to the default button, No.
    box.addButton(QDialogButtonBox::Yes)->setAutoDefault(false);
    QPushButton *no = box.addButton(QDialogButtonBox::No);
    no->setDefault(true);
    return box.ask(no);
}
