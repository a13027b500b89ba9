#include "platform/pagedialogs.h"

#include <QInputDialog>
#include <QMessageBox>

void PageDialogs::alert(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    // The page's text is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool PageDialogs::confirm(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool PageDialogs::prompt(QWidget *parent, const QString &caption, const QString &text,
                         const QString &suggested, QString *answer) {
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(text);
    box.setTextValue(suggested);
    box.setInputMode(QInputDialog::TextInput);
    if (box.exec() != QDialog::Accepted)
        return false;
    if (answer)
        *answer = box.textValue();
    return true;
}
