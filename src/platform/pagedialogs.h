#pragma once
// The questions a web page itself puts to the person (JavaScript alert,
// confirm and prompt), and the engine's question before a form is sent
// again, shown as modal boxes; tests hand the browser a scripted answerer
// instead.
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

class PageDialogs {
public:
    virtual ~PageDialogs() = default;
    // caption names the page that asks (its host). When stopAsking is given the
    // box carries the check box "Don't let this page ask again", and
    // *stopAsking tells whether the person ticked it.
    virtual void alert(QWidget *parent, const QString &caption, const QString &text,
                       bool *stopAsking = nullptr);
    // True for OK, false for Cancel.
    virtual bool confirm(QWidget *parent, const QString &caption, const QString &text,
                         bool *stopAsking = nullptr);
    // True with the typed text in *answer for OK; false for Cancel.
    virtual bool prompt(QWidget *parent, const QString &caption, const QString &text,
                        const QString &suggested, QString *answer, bool *stopAsking = nullptr);
    // "This page was the result of sending a form. Send it again?" with No
    // the default; true for Yes.
    virtual bool resend(QWidget *parent, const QString &caption);
};

// The lines of `text` as a box shows them in `font`, each at most `width`
// pixels wide (long lines wrapped at word boundaries, or anywhere in a word
// that is wider than the box), and at most `maxLines` of them: where the text
// goes on beyond, the last line shown ends in an ellipsis.
QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines);
