#pragma once
// What a fetched file must be before the movie player gets it. A SWF file
// declares its uncompressed length in its header, and the player sizes its
// buffers by that figure and by what the compressed body inflates to; a small
// compressed file can hold a gigabyte of zeros. So the declared length and
// the inflated body are both held to the panels' cap.
#include <QByteArray>
#include <QtGlobal>

namespace swfcheck {

enum class Verdict {
    Movie,      // a SWF within the cap
    NotAMovie,  // no FWS, CWS or ZWS header
    TooLarge,   // declares, or inflates to, more than the cap
};

// The uncompressed length the header declares (bytes 4 to 7, little-endian),
// or -1 without a SWF header.
qint64 declaredLength(const QByteArray &data);

// Checks the signature and the declared length, then inflates a compressed
// body (zlib for CWS, LZMA for ZWS), counting and discarding what comes out,
// until it ends or passes the cap. An LZMA body asking for a dictionary
// larger than any common encoder's (64 MB) is too large as well. A body that
// is damaged is left to the player, which refuses it by itself.
Verdict check(const QByteArray &data, qint64 cap);

}  // namespace swfcheck
