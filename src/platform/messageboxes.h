#pragma once
// Modal message boxes; tests replace them with a scripted answerer.
#include <QString>

class QWidget;

class MessageBoxes {
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Question };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBoxes() = default;
    virtual Answer show(QWidget *parent, const QString &caption, const QString &text, Buttons buttons,
                        Icon icon = Icon::None, bool defaultYes = true);
};
