#pragma once
// The window's controls with their design-time values, as one table: window
// creation walks it, and the inventory test reads it. Every caption and
// tooltip the person sees on a control is written here once.
#include <array>
#include <span>
#include <string_view>

namespace inventory {

// The form's name; message boxes that name no caption of their own carry it.
inline constexpr char kFormName[] = "VTPro3";

// The speed mode: which page the Speed button opens for each queued ID. The
// button shows the mode's short caption, the Speed Settings menu its long one.
enum class SpeedMode { Add, Comment, Message };
struct SpeedModeRow {
    SpeedMode mode;
    const char *button;    // the Speed button's caption in this mode
    const char *menuName;  // the menu item that chooses it
    const char *menuItem;  // that item's caption
};
inline constexpr std::array<SpeedModeRow, 3> kSpeedModes{{
    {SpeedMode::Add, "Speed Add", "mnuSAdd", "Speed Add"},
    {SpeedMode::Comment, "Speed Com", "mnuSCom", "Speed Comment"},
    {SpeedMode::Message, "Speed Msg", "mnuSMsg", "Speed Message"},
}};
constexpr const SpeedModeRow &speedMode(SpeedMode mode) {
    return kSpeedModes[size_t(mode)];
}

enum class Kind { Movie, TextBox, Button, Label, Combo, List, Browser, Frame };

// Where a text box's design-time text starts; `text` follows it.
enum class TextFrom { Nothing, HomeUrl, PublisherUrl };

inline constexpr std::array<const char *, 13> kFonts{
    "Arial",           "Arial Black", "Comic Sans MS", "Courier New", "Georgia", "Impact",      "Tahoma",
    "Times New Roman", "Verdana",     "Webdings",      "Italic",      "Script",  "Trebuchet MS"};
inline constexpr std::array<const char *, 7> kColors{"Black",  "Red",  "Blue",   "Green",
                                                     "Yellow", "Cyan", "Magenta"};
inline constexpr std::array<const char *, 7> kSizes{"10", "12", "14", "16", "20", "24", "30"};

struct Control {
    const char *name;  // the inventory name, also the widget's object name
    Kind kind;
    // A button's or label's caption, a text box's or combo box's design-time
    // text; a movie panel's movie file under the publisher's movie folder.
    const char *text;
    const char *tooltip;
    double left, top, width, height;  // twips, from the parent's top-left corner
    int tab;                          // tab index
    // What a screen reader calls a control that has no caption.
    const char *readerName = "";
    const char *parent = "form";
    TextFrom textFrom = TextFrom::Nothing;
    std::span<const char *const> entries = {};  // a combo box's list
    bool play = true;                           // a movie panel plays at once
    const char *scale = "ShowAll";              // a movie panel's scale mode
    const char *fontFamily = nullptr;           // a font of its own, where it differs
    int fontPoints = 0;
};

// In the order the controls are made: a frame comes before its children.
inline constexpr Control kControls[] = {
    // Top bar and address area.
    {"swfOne", Kind::Movie, "mspace1.swf", "", 0, 0, 5340, 975, 35, "Movie"},
    {"txtUrl", Kind::TextBox, "", "", 5400, 0, 9615, 285, 1, "Address", "form", TextFrom::HomeUrl},
    {"txtST", Kind::TextBox, "", "", 5400, 280, 8895, 285, 21, "Status"},
    {"cmdGo", Kind::Button, "Go", "Assign Browser's address", 14280, 300, 735, 255, 2},
    {"cmdOne", Kind::Button, "Back x1", "Go Back once", 5400, 560, 1200, 420, 3},
    {"cmdForward", Kind::Button, "Forward", "Go Forward", 6600, 560, 1080, 420, 6},
    {"cmdGoogle", Kind::Button, "Google Search", "Open the web search page", 7680, 560, 1180, 420, 43},
    {"swfThree", Kind::Movie, "vtpro1.swf", "", 8880, 585, 3135, 375, 38, "Movie"},
    {"cmdStop", Kind::Button, "Stop", "Stop web downloading", 12015, 560, 720, 420, 9},
    {"cmdRefresh", Kind::Button, "Refresh", "Refresh Web", 12735, 560, 1080, 420, 7},
    {"cmdHome", Kind::Button, "Mspc Home", "Go to your MySpace Home", 13815, 560, 1215, 420, 24},
    {"swfFive",
     Kind::Movie,
     "barbergraphic.swf",
     "",
     0,
     975,
     15015,
     120,
     42,
     "Movie",
     "form",
     TextFrom::Nothing,
     {},
     true,
     "ExactFit"},
    {"wbBro1", Kind::Browser, "", "", 1200, 1080, 13695, 6240, 0, "Web page"},

    // Left column; the frame's children are placed relative to the frame.
    {"Frame1", Kind::Frame, "", "Move browser window here!", 20, 1250, 1185, 925, 8},
    {"lblDone", Kind::Label, "", "", 120, 0, 855, 255, 12, "Progress", "Frame1"},
    {"cmdSwitch", Kind::Button, "Off", "Disregard", 0, 360, 375, 255, 14, "", "Frame1"},
    {"Label2", Kind::Label, "0", "Minutes you've used this program (minimize to pause)", 480, 360, 300, 225,
     11, "", "Frame1"},
    {"Label1", Kind::Label, "0", "Time You've used this program (minimize to pause)", 840, 360, 255, 225, 10,
     "", "Frame1"},
    {"Label3", Kind::Label, "Speed#:", "", 30, 680, 615, 225, 41, "", "Frame1"},
    {"lblCount", Kind::Label, "0", "", 670, 680, 375, 225, 13, "", "Frame1"},
    {"swfFour",
     Kind::Movie,
     "VTPro2.swf",
     "",
     0,
     2220,
     1185,
     1935,
     39,
     "Movie",
     "form",
     TextFrom::Nothing,
     {},
     false},
    {"cmdTwo", Kind::Button, "Back x2", "Go Back 2 times", 0, 4200, 1215, 600, 4},
    {"cmdThree", Kind::Button, "Back x3", "Go Back 3 times", 0, 4800, 1215, 600, 5},
    {"cmdFour", Kind::Button, "Back x4", "Go Back 4 times", 0, 5400, 1215, 600, 20},
    {"cmdAddOne", Kind::Button, speedMode(SpeedMode::Add).button,
     "Use this in conjunction with your <F1> key to quickly send friend requests", 0, 6120, 1215, 375, 18},

    // Hidden template panel.
    {"txtNmbr", Kind::TextBox, "123456789", "", 0, 6960, 1200, 285, 15, "Number"},
    {"cmdCls", Kind::Button, "Cls", "Close Add One Info", 0, 7320, 495, 255, 37},
    {"cmdExp2", Kind::Button, "Expand", "Expand/Shrink MySpace HTML addresses", 480, 7320, 735, 255, 19},
    {"txt1st", Kind::TextBox, "", "", 25, 7560, 1200, 285, 17, "Add friend address"},
    {"txt2nd", Kind::TextBox, "", "", 25, 7830, 1200, 285, 16, "Comment address"},
    {"txt3rd", Kind::TextBox, "", "", 25, 8100, 1200, 285, 23, "Message address"},
    {"lstOne", Kind::List, "", "", 0, 9120, 1215, 1230, 40, "Friend IDs"},

    // Tool view.
    {"swfTwo", Kind::Movie, "mspace1.swf", "", 1320, 7440, 5700, 1035, 36, "Movie"},
    {"wbBro2", Kind::Browser, "", "", 7080, 7320, 7815, 3135, 25, "Small web page"},
    {"lblFF", Kind::Label, "Text Font/Colors:", "", 1320, 8520, 1335, 255, 31},
    {"cboFont", Kind::Combo, "Arial", "", 2640, 8520, 1575, 315, 28, "Font", "form", TextFrom::Nothing,
     kFonts},
    {"cboColor", Kind::Combo, "Black", "", 4200, 8520, 1215, 315, 29, "Colour", "form", TextFrom::Nothing,
     kColors},
    {"cboSize", Kind::Combo, "10", "", 5400, 8520, 735, 315, 30, "Size", "form", TextFrom::Nothing, kSizes},
    {"cmdCopy", Kind::Button, "Copy", "Copy HTML settings to Paste into your Myspace Comment window", 6240,
     8520, 735, 375, 32},
    {"lblText",
     Kind::Label,
     "Your text appears like this...",
     "",
     1320,
     8880,
     5655,
     1215,
     33,
     "",
     "form",
     TextFrom::Nothing,
     {},
     true,
     "ShowAll",
     "MS Sans Serif",
     12},
    {"txtH", Kind::TextBox, "", "", 1320, 9720, 5055, 285, 34, "Font tag"},
    {"cmdGo2", Kind::Button, "Go!", "Assign small Browser's address", 6600, 9720, 495, 300, 27},
    {"txtURL2", Kind::TextBox, "/msqzt.htm", "", 1320, 10080, 5775, 285, 26, "Small browser address", "form",
     TextFrom::PublisherUrl},
};

// The row of a control; nullptr for a name the table doesn't hold.
constexpr const Control *control(std::string_view name) {
    for (const Control &c : kControls)
        if (name == c.name)
            return &c;
    return nullptr;
}

}  // namespace inventory
