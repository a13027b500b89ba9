#pragma once
// The styling composer's tables: the colour names it previews, the point sizes
// it turns into HTML sizes, the preview's point size and the font tag itself.
#include <QColor>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "core/numbers.h"

namespace composer {

struct ColourRow {
    QStringView text;
    int red, green, blue;
};
// Tested in this order; only an exact match, letter case included, counts.
inline constexpr std::array<ColourRow, 7> kColours{{
    {u"Black", 0, 0, 0},
    {u"Red", 255, 0, 0},
    {u"Blue", 0, 0, 192},
    {u"Yellow", 255, 255, 0},
    {u"Green", 0, 192, 0},
    {u"Cyan", 0, 255, 255},
    {u"Magenta", 255, 0, 255},
}};

struct SizeRow {
    QStringView text;
    QStringView htmlSize;
};
// Point sizes of the size list and the HTML font size of each; "10" is HTML's
// size 2, the size between 8 (1) and 12 (2).
inline constexpr std::array<SizeRow, 8> kSizes{{
    {u"30", u"7"},
    {u"24", u"6"},
    {u"20", u"5"},
    {u"16", u"4"},
    {u"14", u"3"},
    {u"12", u"2"},
    {u"10", u"2"},
    {u"8", u"1"},
}};

// Largest point size the preview label takes.
inline constexpr float kMaxPointSize = 2048.0f;

// The preview colour of a colour name; nothing when the table has no such row.
inline std::optional<QColor> previewColour(const QString &text) {
    for (const ColourRow &row : kColours)
        if (text == row.text)
            return QColor(row.red, row.green, row.blue);
    return std::nullopt;
}

// The HTML size ("1" to "7") of a point-size text; nothing when the table has no such row.
inline std::optional<QString> htmlSize(const QString &text) {
    for (const SizeRow &row : kSizes)
        if (text == row.text)
            return row.htmlSize.toString();
    return std::nullopt;
}

// The preview's point size: the text read as a single-precision number in the
// user's locale; nothing for a text that is no number or a size the label
// refuses (not above 0, or beyond kMaxPointSize).
inline std::optional<float> previewPointSize(const QString &text) {
    const std::optional<double> value = strictNumber(text);
    if (!value)
        return std::nullopt;
    const float size = static_cast<float>(*value);
    if (!(size > 0.0f) || size > kMaxPointSize)
        return std::nullopt;
    return size;
}

// The tag as pasted into a comment; the texts go in as they are.
inline QString fontTag(const QString &face, const QString &size, const QString &colour) {
    return QStringLiteral("<font face=\"") + face + QStringLiteral("\" size=\"") + size +
           QStringLiteral("\" color=\"") + colour + QStringLiteral("\">");
}

}  // namespace composer
