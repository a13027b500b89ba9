// The composer's tag building: input "face\nsize\ncolour". No crash or undefined
// behaviour; the tag holds the three texts as they are, in their places; the
// tables answer only for their own rows.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "styling/composer_rules.h"

// Splits the input into three texts and runs them through the tag builder and the table lookups.
// The tag is compared piece by piece with one assembled here, and the HTML size and preview colour
// lookups must agree with a plain scan of their tables. A broken property aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QString> f = fuzzFields(data, size, 3);
    const QString &face = f[0], &sizeText = f[1], &colour = f[2];

    const QString tag = composer::fontTag(face, sizeText, colour);
    const QString a = QStringLiteral("<font face=\""), b = QStringLiteral("\" size=\""),
                  c = QStringLiteral("\" color=\""), d = QStringLiteral("\">");
    // Checked first so that the slices below stay in range and nothing can follow the closing
    // piece.
    FUZZ_CHECK(tag.size() ==
               a.size() + face.size() + b.size() + sizeText.size() + c.size() + colour.size() + d.size());
    qsizetype at = 0;
    // With the 12-character opening, the face must start at 12 and the next piece at 12 plus its
    // length.
    for (const QString &part : {a, face, b, sizeText, c, colour, d}) {
        FUZZ_CHECK(QStringView(tag).sliced(at, part.size()) == part);
        at += part.size();
    }

    bool sizeRow = false;
    for (const composer::SizeRow &row : composer::kSizes)
        sizeRow = sizeRow || sizeText == row.text;
    const std::optional<QString> html = composer::htmlSize(sizeText);
    FUZZ_CHECK(html.has_value() == sizeRow);
    if (html)
        FUZZ_CHECK(html->size() == 1 && (*html)[0] >= u'1' && (*html)[0] <= u'7');

    bool colourRow = false;
    for (const composer::ColourRow &row : composer::kColours)
        colourRow = colourRow || colour == row.text;
    const std::optional<QColor> preview = composer::previewColour(colour);
    FUZZ_CHECK(preview.has_value() == colourRow);
    if (preview)
        FUZZ_CHECK(preview->isValid());

    // An empty result passes for any text; only a returned size is bounded.
    if (const std::optional<float> points = composer::previewPointSize(sizeText))
        FUZZ_CHECK(std::isfinite(*points) && *points > 0.0f && *points <= composer::kMaxPointSize);
    return 0;
}
