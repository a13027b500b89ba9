/*
 * Builds an SWF movie in memory as a stream of tags and writes it to disk, either plain or
 * zlib-compressed. Movie's methods each encode a record body with a local BitWriter and hand it to
 * tag(), which appends header and body to the shared m_tags in call order, so a character has to
 * be defined before it is placed, and showFrame() closes a frame after its display list changes.
 * Shapes and sprites draw ids from one counter. bytes() then wraps the collected tags in a header
 * and an End tag, and compressed() works on that finished result.
 */
#include "swfwriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <zlib.h>

namespace swf {
namespace {

// Writes bit fields most significant bit first, as SWF records need.
class BitWriter {
public:
    void bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = uint8_t((m_acc << 1) | ((value >> i) & 1u));
            if (++m_used == 8)
                flush();
        }
    }
    // Two's complement cut to the field width: -3 in 4 bits goes out as 1101. A count of 32 is
    // handled apart because shifting a 32-bit value by its full width is undefined.
    void sbits(int32_t value, int count) {
        bits(uint32_t(value) & ((count == 32) ? ~0u : ((1u << count) - 1)), count);
    }
    // Pads a partly filled byte with zeros on the right, so pending bits 101 become 10100000. On a
    // byte boundary it adds nothing, which lets u8() call it every time.
    void align() {
        if (m_used) {
            m_acc = uint8_t(m_acc << (8 - m_used));
            flush();
        }
    }
    void u8(uint8_t v) {
        align();
        out.push_back(v);
    }
    void u16(uint16_t v) {
        u8(uint8_t(v & 0xff));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        u16(uint16_t(v & 0xffff));
        u16(uint16_t(v >> 16));
    }
    std::vector<uint8_t> out;

private:
    void flush() {
        out.push_back(m_acc);
        m_acc = 0;
        m_used = 0;
    }
    uint8_t m_acc = 0;
    int m_used = 0;
};

// Bits needed to hold v as a signed field.
int signedBits(int32_t v) {
    // The sign bit counts too: 5 needs 4 bits, -4 needs 3 and 0 needs 1. The cap of 31 is the
    // largest width the 5-bit size fields can state.
    int n = 1;
    while (n < 31 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1))))
        ++n;
    return n;
}

int signedBits(std::initializer_list<int32_t> values) {
    int n = 1;
    for (int32_t v : values)
        n = std::max(n, signedBits(v));
    return n;
}

void rect(BitWriter &w, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    // All four fields share one width, so the widest value decides it.
    int n = signedBits({xmin, xmax, ymin, ymax});
    w.bits(uint32_t(n), 5);
    w.sbits(xmin, n);
    w.sbits(xmax, n);
    w.sbits(ymin, n);
    w.sbits(ymax, n);
    w.align();
}

void matrix(BitWriter &w, int32_t tx, int32_t ty) {
    w.bits(0, 1);  // no scale
    w.bits(0, 1);  // no rotation
    // A zero width leaves both fields out, so an unmoved matrix packs into a single zero byte.
    int n = (tx == 0 && ty == 0) ? 0 : signedBits({tx, ty});
    w.bits(uint32_t(n), 5);
    if (n) {
        w.sbits(tx, n);
        w.sbits(ty, n);
    }
    w.align();
}

}  // namespace

Movie::Movie(int32_t width, int32_t height, double frameRate, Rgb background)
    : m_width(width), m_height(height), m_frameRate(frameRate) {
    tag(69, {0, 0, 0, 0});                               // FileAttributes: no flags
    tag(9, {background.r, background.g, background.b});  // SetBackgroundColor
}

void Movie::tag(uint16_t code, const std::vector<uint8_t> &body) {
    auto put16 = [this](uint16_t v) {
        m_tags.push_back(uint8_t(v & 0xff));
        m_tags.push_back(uint8_t(v >> 8));
    };
    // The low six bits hold the length, and 63 there announces a 32-bit length instead, so a body
    // of exactly 63 bytes already takes the long form. Code 9 with 3 bytes gives 0x0243, stored as
    // 43 02.
    if (body.size() < 63) {
        put16(uint16_t((code << 6) | body.size()));
    } else {
        put16(uint16_t((code << 6) | 0x3f));
        uint32_t n = uint32_t(body.size());
        put16(uint16_t(n & 0xffff));
        put16(uint16_t(n >> 16));
    }
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

uint16_t Movie::defineShape(const std::vector<Polygon> &polygons) {
    const uint16_t id = m_nextId++;
    std::vector<Rgb> colours;
    // One entry per polygon, even those skipped when drawing, so that index i matches in both
    // loops. Styles count from 1, as 0 means no fill.
    std::vector<int> styleOf;
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (const Polygon &p : polygons) {
        auto it = std::find_if(colours.begin(), colours.end(), [&](const Rgb &c) {
            return c.r == p.colour.r && c.g == p.colour.g && c.b == p.colour.b;
        });
        if (it == colours.end()) {
            colours.push_back(p.colour);
            styleOf.push_back(int(colours.size()));
        } else {
            styleOf.push_back(int(it - colours.begin()) + 1);
        }
        for (auto [x, y] : p.points) {
            // Starting from the first point keeps the origin out of the bounds unless a point lies
            // there. Without points the bounds stay all zero.
            if (first) {
                xmin = xmax = x;
                ymin = ymax = y;
                first = false;
            }
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }

    BitWriter w;
    w.u16(id);
    rect(w, xmin, xmax, ymin, ymax);
    w.u8(uint8_t(colours.size()));  // DefineShape allows up to 255 fill styles
    for (const Rgb &c : colours) {
        w.u8(0x00);  // solid fill
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    w.u8(0);  // no line styles
    // The width must hold the highest style index, not just the count of styles: 3 colours fit in
    // 2 bits, 4 need 3.
    int fillBits = 1;
    while ((1u << fillBits) <= colours.size())
        ++fillBits;
    w.bits(uint32_t(fillBits), 4);
    w.bits(0, 4);

    int32_t penX = 0, penY = 0;
    for (size_t i = 0; i < polygons.size(); ++i) {
        const auto &pts = polygons[i].points;
        if (pts.size() < 3)
            continue;
        // Style change: move to the first point, fill style 1 on the right of
        // the edges (clockwise on screen), fill style 0 cleared.
        w.bits(0, 1);  // non-edge record
        w.bits(0, 1);  // new styles
        w.bits(0, 1);  // line style
        w.bits(1, 1);  // fill style 1
        w.bits(1, 1);  // fill style 0
        w.bits(1, 1);  // move to
        // The move is measured from the shape's origin, not from the pen, so each polygon starts
        // independently of the last.
        int mb = signedBits({pts[0].first, pts[0].second});
        w.bits(uint32_t(mb), 5);
        w.sbits(pts[0].first, mb);
        w.sbits(pts[0].second, mb);
        w.bits(0, fillBits);
        w.bits(uint32_t(styleOf[i]), fillBits);
        penX = pts[0].first;
        penY = pts[0].second;
        // Running k up to the size wraps round to point 0 and draws the closing edge.
        for (size_t k = 1; k <= pts.size(); ++k) {
            auto [x, y] = pts[k % pts.size()];
            int32_t dx = x - penX, dy = y - penY;
            // Repeated points add no edge, so a polygon that already ends on its first point
            // closes cleanly as well.
            if (dx == 0 && dy == 0)
                continue;
            // The 4-bit field stores the width less 2, hence the minimum of 2 and a maximum of 17
            // bits per delta.
            int n = std::max(2, signedBits({dx, dy}));
            w.bits(1, 1);  // edge record
            w.bits(1, 1);  // straight
            w.bits(uint32_t(n - 2), 4);
            if (dx != 0 && dy != 0) {
                w.bits(1, 1);  // general line
                w.sbits(dx, n);
                w.sbits(dy, n);
            } else {
                w.bits(0, 1);
                w.bits(dx == 0 ? 1 : 0, 1);  // vertical?
                w.sbits(dx == 0 ? dy : dx, n);
            }
            penX = x;
            penY = y;
        }
    }
    // A non-edge record with all five flags clear ends the shape.
    w.bits(0, 6);  // end of shape
    w.align();
    tag(2, w.out);
    return id;
}

void Movie::place(uint16_t depth, uint16_t character, int32_t tx, int32_t ty) {
    BitWriter w;
    w.u8(0x02 | 0x04);  // has character, has matrix
    w.u16(depth);
    w.u16(character);
    matrix(w, tx, ty);
    tag(26, w.out);
}

void Movie::move(uint16_t depth, int32_t tx, int32_t ty) {
    BitWriter w;
    w.u8(0x01 | 0x04);  // move, has matrix
    w.u16(depth);
    matrix(w, tx, ty);
    tag(26, w.out);
}

void Movie::remove(uint16_t depth) {
    BitWriter w;
    w.u16(depth);
    tag(28, w.out);  // RemoveObject2
}

// With inner 1 and the next id 2, three levels define sprites 2, 3 and 4 and return 4. With zero
// levels nothing is defined and inner itself comes back.
uint16_t Movie::defineNestedSprites(uint16_t inner, int levels) {
    uint16_t child = inner;
    for (int i = 0; i < levels; ++i) {
        const uint16_t id = m_nextId++;
        BitWriter w;
        w.u16(id);
        w.u16(1);  // one frame
        // PlaceObject2 of the child at depth 1, then ShowFrame and End.
        BitWriter place;
        place.u8(0x02 | 0x04);
        place.u16(1);
        place.u16(child);
        matrix(place, 0, 0);
        // The nested tags are written by hand because tag() appends only to the movie's own
        // stream. The placement body is 6 bytes, so the short header is enough.
        w.u16(uint16_t((26 << 6) | place.out.size()));
        for (uint8_t b : place.out)
            w.u8(b);
        w.u16(uint16_t(1 << 6));
        w.u16(0);
        tag(39, w.out);
        child = id;
    }
    return child;
}

void Movie::showFrame() {
    tag(1, {});
    ++m_frames;
}

std::vector<uint8_t> Movie::bytes() const {
    BitWriter h;
    rect(h, 0, m_width, 0, m_height);
    // Rounded to the nearest 1/256: 25 frames per second becomes 6400, stored as 00 19.
    const int rate = int(m_frameRate * 256.0 + 0.5);
    h.u16(uint16_t(rate));  // 8.8 fixed point
    h.u16(m_frames);

    // Signature, version 8, then the file length filled in below.
    std::vector<uint8_t> out;
    out.reserve(8 + h.out.size() + m_tags.size() + 2);
    for (uint8_t b : {uint8_t('F'), uint8_t('W'), uint8_t('S'), uint8_t(8)})
        out.push_back(b);
    out.resize(8, 0);
    out.insert(out.end(), h.out.begin(), h.out.end());
    out.insert(out.end(), m_tags.begin(), m_tags.end());
    out.push_back(0);  // End tag
    out.push_back(0);
    // The length covers the whole file, including these 8 header bytes, so it is filled in last.
    const uint32_t size = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(size >> (8 * i));
    return out;
}

std::vector<uint8_t> compressed(const std::vector<uint8_t> &fws, uint32_t declaredLength) {
    // The first 8 bytes stay uncompressed, so fws must hold at least that many. The declared
    // length is written as given, without comparison to the real size.
    std::vector<uint8_t> out(fws.begin(), fws.begin() + 8);
    out[0] = 'C';
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(declaredLength >> (8 * i));
    // Starts as the worst-case capacity; compress2 replaces it with the bytes really used, and
    // only those are appended. Failure gives an empty vector.
    uLongf size = compressBound(uLong(fws.size() - 8));
    std::vector<uint8_t> body(size);
    if (compress2(body.data(), &size, fws.data() + 8, uLong(fws.size() - 8), 9) != Z_OK)
        return {};
    out.insert(out.end(), body.begin(), body.begin() + long(size));
    return out;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &data) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing comes first in the test so that it happens even after a short write; its result
    // counts because buffered data may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace swf
