// Writes the demo publisher's movies into a folder:
//   vt-swfgen OUTDIR
#include <cstdio>
#include <string>

#include "demomovies.h"
#include "swfwriter.h"

using swf::Polygon;
using swf::Rgb;

namespace {

// Lists the four corners in order around the edge, without repeating the first. Callers pass the
// smaller x and y first, in twips.
Polygon box(int x0, int y0, int x1, int y1, Rgb c) {
    return Polygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c};
}

// Seven-segment digit at (x, y), w by h twips, strokes t thick.
void digit(std::vector<Polygon> &out, int d, int x, int y, int w, int h, int t, Rgb c) {
    // Indexed by the digit, so d must be 0 to 9. Segments a to f run clockwise from the top bar
    // and g is the middle bar; a 1 lights only b and c, the two right-hand strokes.
    static const char *segments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const int m = h / 2;
    for (const char *s = segments[d]; *s; ++s) {
        switch (*s) {
            case 'a':
                out.push_back(box(x + t, y, x + w - t, y + t, c));
                break;
            case 'b':
                // The upper strokes stop half a thickness above the middle and the lower ones
                // start half a thickness below it, leaving room for g. With h = 700 and t = 100, b
                // covers y + 100 to y + 300, g covers y + 300 to y + 400, and c starts at y + 400.
                out.push_back(box(x + w - t, y + t, x + w, y + m - t / 2, c));
                break;
            case 'c':
                out.push_back(box(x + w - t, y + m + t / 2, x + w, y + h - t, c));
                break;
            case 'd':
                out.push_back(box(x + t, y + h - t, x + w - t, y + h, c));
                break;
            case 'e':
                out.push_back(box(x, y + m + t / 2, x + t, y + h - t, c));
                break;
            case 'f':
                out.push_back(box(x, y + t, x + t, y + m - t / 2, c));
                break;
            case 'g':
                out.push_back(box(x + t, y + m - t / 2, x + w - t, y + m + t / 2, c));
                break;
        }
    }
}

// n must not be negative, because a minus sign would give digit() an index below zero. Each digit
// advances x by one and a half widths: with w = 400, the 1 of 12 starts at x = 300 and the 2 at x
// = 900.
void number(std::vector<Polygon> &out, int n, int x, int y, int w, int h, int t, Rgb c) {
    const std::string text = std::to_string(n);
    for (char ch : text) {
        digit(out, ch - '0', x, y, w, h, t, c);
        x += w + w / 2;
    }
}

const Rgb white = {255, 255, 255};

// One shape placed at depth `depth` and moved to x = at(frame) in each of `frames` frames.
template <class At>
void slide(swf::Movie &m, uint16_t depth, uint16_t shape, int frames, At at) {
    // Only frame 0 places the shape. It then stays at its depth, so later frames just move it, and
    // showFrame() ends each pass so that every position gets its own frame.
    for (int f = 0; f < frames; ++f) {
        if (f == 0)
            m.place(depth, shape, at(f), 0);
        else
            m.move(depth, at(f), 0);
        m.showFrame();
    }
}

swf::Movie mspace(int n) {
    using namespace demomovies;
    // n counts from 1 and the colour table from 0, so n must be 1 to 12.
    const Rgb c = mspaceColour[n - 1];
    swf::Movie m(mspaceWidth, mspaceHeight, 12, c);
    std::vector<Polygon> shape;
    number(shape, n, 300, 140, 400, 700, 100, white);
    // A thin frame line along the bottom edge, so the stage's extent shows.
    shape.push_back(box(0, mspaceHeight - 60, mspaceWidth, mspaceHeight, white));
    m.place(1, m.defineShape(shape), 0, 0);
    m.showFrame();
    return m;
}

swf::Movie vtpro1() {
    using namespace demomovies;
    swf::Movie m(vtpro1Width, vtpro1Height, 12, vtpro1Colour);
    std::vector<Polygon> label;
    number(label, 1, 120, 60, 150, 255, 45, white);
    m.place(1, m.defineShape(label), 0, 0);
    const uint16_t block = m.defineShape({box(0, 90, 300, 285, {120, 170, 255})});
    const int frames = 24;
    // Multiplying before dividing keeps the integer steps even. x runs from 500 at f = 0 to 500 +
    // 2235 = 2735 at f = 23, where the 300-wide block ends at 3035, still inside the 3135-wide
    // stage.
    slide(m, 2, block, frames, [](int f) { return 500 + (vtpro1Width - 900) * f / (frames - 1); });
    return m;
}

swf::Movie vtpro2() {
    using namespace demomovies;
    swf::Movie m(vtpro2Width, vtpro2Height, vtpro2FrameRate, vtpro2Frame1);
    std::vector<Polygon> one = {box(0, 0, vtpro2Width, vtpro2Height, vtpro2Frame1)};
    number(one, 1, 390, 600, 400, 700, 100, white);
    std::vector<Polygon> two = {box(0, 0, vtpro2Width, vtpro2Height, vtpro2Frame2)};
    number(two, 2, 390, 600, 400, 700, 100, white);
    const uint16_t a = m.defineShape(one);
    const uint16_t b = m.defineShape(two);
    m.place(1, a, 0, 0);
    m.showFrame();
    // A depth holds one object at a time, so the first shape must leave depth 1 before the second
    // is placed there.
    m.remove(1);
    m.place(1, b, 0, 0);
    m.showFrame();
    return m;
}

swf::Movie barber() {
    using namespace demomovies;
    swf::Movie m(barberWidth, barberHeight, 12, barberGround);
    const int period = 600, stripe = 300, slant = barberHeight;
    std::vector<Polygon> stripes;
    // Starts one period left of the stage so that stripes still cover the left edge when the whole
    // shape has slid right.
    for (int x = -period; x < barberWidth + period; x += period)
        stripes.push_back(
            Polygon{{{x + slant, 0}, {x + slant + stripe, 0}, {x + stripe, barberHeight}, {x, barberHeight}},
                    barberStripe});
    const uint16_t s = m.defineShape(stripes);
    const int frames = 8;
    // Offsets go 0, 75, up to 525. The next step would be 600, a full period, which looks the same
    // as frame 0, so the pattern repeats without a jump.
    slide(m, 1, s, frames, [](int f) { return f * period / frames; });
    return m;
}

swf::Movie bombBody() {
    using namespace demomovies;
    swf::Movie m(mspaceWidth, mspaceHeight, 12, bombColour);
    m.place(1, m.defineShape({box(0, mspaceHeight - 60, mspaceWidth, mspaceHeight, white)}), 0, 0);
    m.showFrame();
    return m;
}

swf::Movie nested() {
    using namespace demomovies;
    swf::Movie m(mspaceWidth, mspaceHeight, 12, bombColour);
    // The white box fills the stage over a bombColour background, so the colour on screen tells
    // whether the innermost shape was drawn.
    const uint16_t shape = m.defineShape({box(0, 0, mspaceWidth, mspaceHeight, white)});
    m.place(1, m.defineNestedSprites(shape, nestedLevels), 0, 0);
    m.showFrame();
    return m;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // A failed write is reported and remembered in ok, but the remaining movies are still
    // attempted; main then returns 1. Wrong usage returns 2.
    auto write = [&](const std::string &name, const swf::Movie &m) {
        if (!swf::writeFile(dir + "/" + name, m.bytes())) {
            std::fprintf(stderr, "vt-swfgen: cannot write %s/%s\n", dir.c_str(), name.c_str());
            ok = false;
        }
    };
    for (int n = 1; n <= 12; ++n)
        write("mspace" + std::to_string(n) + ".swf", mspace(n));
    write("vtpro1.swf", vtpro1());
    write("VTPro2.swf", vtpro2());
    write("barbergraphic.swf", barber());
    const std::vector<uint8_t> bomb = swf::compressed(bombBody().bytes(), demomovies::bombDeclaredLength);
    // An empty result from compressed() counts as a failure, so no empty bomb.swf is written.
    if (bomb.empty() || !swf::writeFile(dir + "/bomb.swf", bomb)) {
        std::fprintf(stderr, "vt-swfgen: cannot write %s/bomb.swf\n", dir.c_str());
        ok = false;
    }
    write("nested.swf", nested());
    return ok ? 0 : 1;
}
