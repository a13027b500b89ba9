/*
 * Builds a fresh QMessageBox for each call, blocks in exec() until it is answered and maps the
 * result to an Answer.
 */
#include "platform/messageboxes.h"

#include <QMessageBox>

MessageBoxes::Answer MessageBoxes::show(QWidget *parent, const QString &caption, const QString &text,
                                        Buttons buttons, Icon icon, bool defaultYes) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == Icon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Whatever isn't Yes counts as No, including closing the box with Escape.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
