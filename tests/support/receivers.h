// The seven remote settings as a person meets them after startup: the three
// action prefixes in the template panel's boxes, where Home and Search send
// the main browser, and what F1 queues for a hovered profile link (the ID
// marker and offset at work). Read through the window's controls only.
#pragma once

#include <QString>
#include <QStringList>

class WindowFixture;

struct Receivers {
    QString add, comment, message;  // txt1st, txt2nd, txt3rd
    QString home;                   // where Home sends the main browser; empty when nowhere
    QString search;                 // where Search sends it; empty when nowhere
    QString captured;               // what F1 queues for kProfileLink; empty when nothing

    // Clicks Home and Search and presses F1 over a profile link, once each.
    static Receivers read(WindowFixture &fx);

    // With the publisher's usual seven texts (`base` its address) and the
    // fetches ending in failure at text `failedAt` (1 to 7; 0 for none).
    static Receivers expected(const QString &base, int failedAt);

    bool operator==(const Receivers &) const = default;
};

// The usual seven texts of the demo publisher and the Node publisher, in the
// order startup fetches them.
QStringList usualTexts(const QString &base);

// The seven paths, in the same order.
QStringList remotePaths();

char *toString(const Receivers &r);  // for QCOMPARE
