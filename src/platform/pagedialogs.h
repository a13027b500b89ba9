#pragma once
// The questions a web page itself puts to the person (JavaScript alert,
// confirm and prompt), shown as modal boxes; tests hand the browser a
// scripted answerer instead.
#include <QString>

class QWidget;

class PageDialogs {
public:
    virtual ~PageDialogs() = default;
    // caption names the page that asks (its host).
    virtual void alert(QWidget *parent, const QString &caption, const QString &text);
    // True for OK, false for Cancel.
    virtual bool confirm(QWidget *parent, const QString &caption, const QString &text);
    // True with the typed text in *answer for OK; false for Cancel.
    virtual bool prompt(QWidget *parent, const QString &caption, const QString &text,
                        const QString &suggested, QString *answer);
};
