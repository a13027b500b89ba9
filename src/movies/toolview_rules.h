#pragma once
// The tool view's own arithmetic: the main browser gives up a fixed share of its
// height while the band beneath it is shown.
namespace toolview {

inline constexpr double kBandHeight = 3100;

inline constexpr double heightOn(double mainBrowserHeight) {
    return mainBrowserHeight - kBandHeight;
}
inline constexpr double heightOff(double mainBrowserHeight) {
    return mainBrowserHeight + kBandHeight;
}

}  // namespace toolview
