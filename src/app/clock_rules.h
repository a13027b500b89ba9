#pragma once
// The usage clock's tick: seconds run 1 .. 60 and show 60 for a whole tick; the
// tick after it shows 1 and adds a minute.
#include <QString>

#include "core/numbers.h"

namespace usageclock {

struct Captions {
    QString seconds;  // Label1
    QString minutes;  // Label2
};

inline Captions tick(Captions c) {
    if (lenientNumber(c.seconds) == 60) {
        c.seconds = QStringLiteral("0");
        c.minutes = numberText(lenientNumber(c.minutes) + 1);
    }
    c.seconds = numberText(lenientNumber(c.seconds) + 1);
    return c;
}

}  // namespace usageclock
