#pragma once
// The layout table: the main browser's size from the window's outer size, and
// the band of controls beneath the main browser, each at a fixed offset from
// the browser's lower edge. The tool view places the same band the same way.
#include <QString>
#include <array>

namespace layout {

// The main browser's top edge in the window's design.
inline constexpr double kMainBrowserTop = 1080;
// A window narrower than this (a minimised one is) pauses the usage clock.
inline constexpr double kPauseWidth = 4000;

struct BandRow {
    const char *control;  // the control's inventory name
    double offset;        // from the main browser's lower edge
};
// In the order the controls are placed.
inline constexpr std::array<BandRow, 10> kBand{{
    {"swfTwo", 120},
    {"lblFF", 1200},
    {"cboFont", 1200},
    {"cboColor", 1200},
    {"cboSize", 1200},
    {"cmdCopy", 1200},
    {"lblText", 1560},
    {"cmdGo2", 2400},
    {"txtURL2", 2760},
    {"wbBro2", 0},
}};

inline constexpr double mainBrowserWidth(double windowWidth) {
    return windowWidth - 1455;
}
inline constexpr double mainBrowserHeight(double windowHeight, bool toolView) {
    return toolView ? windowHeight - 4995 : windowHeight - 1875;
}
inline constexpr double smallBrowserWidth(double windowWidth) {
    return windowWidth - 7335;
}
// The main browser's lower edge as the band is placed from it.
inline constexpr double lowerEdge(double mainBrowserHeight) {
    return kMainBrowserTop + mainBrowserHeight;
}
inline constexpr bool paused(double windowWidth) {
    return windowWidth < kPauseWidth;
}

inline QString caption(bool isPaused) {
    return isPaused ? QStringLiteral("Vantrel Pro (paused)") : QStringLiteral("Vantrel Pro");
}

}  // namespace layout
