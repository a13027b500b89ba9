#pragma once
// A minimal writer for uncompressed SWF files: solid-filled polygon shapes,
// placing and moving them on the display list, and frames.
#include <cstdint>
#include <string>
#include <vector>

namespace swf {

struct Rgb {
    uint8_t r, g, b;
};

// A closed polygon in twips, filled with one colour.
struct Polygon {
    std::vector<std::pair<int32_t, int32_t>> points;
    Rgb colour;
};

class Movie {
public:
    // width and height in twips; frameRate in frames per second.
    Movie(int32_t width, int32_t height, double frameRate, Rgb background);

    // Defines a shape from polygons and returns its character id.
    uint16_t defineShape(const std::vector<Polygon> &polygons);
    // Places a character at a depth (new) or moves what stands there (move).
    void place(uint16_t depth, uint16_t character, int32_t tx, int32_t ty);
    void move(uint16_t depth, int32_t tx, int32_t ty);
    void remove(uint16_t depth);
    void showFrame();
    // Defines `levels` sprites, each holding the one before it (the first
    // holds `inner`), and returns the outermost one's character id.
    uint16_t defineNestedSprites(uint16_t inner, int levels);

    // The whole file, header included.
    std::vector<uint8_t> bytes() const;

private:
    void tag(uint16_t code, const std::vector<uint8_t> &body);

    int32_t m_width, m_height;
    double m_frameRate;
    uint16_t m_frames = 0;
    uint16_t m_nextId = 1;
    std::vector<uint8_t> m_tags;
};

// The movie as a CWS file (its body zlib-compressed) whose header declares
// `declaredLength` as its uncompressed length.
std::vector<uint8_t> compressed(const std::vector<uint8_t> &fws, uint32_t declaredLength);

bool writeFile(const std::string &path, const std::vector<uint8_t> &data);

}  // namespace swf
