// What a fetched file must be before the movie player gets it: its header's
// declared length and its inflated body within the cap.
#include <QTest>

#include <lzma.h>
#include <zlib.h>

#include "ruffle/swfcheck.h"

namespace {

// Builds small movie files in memory and compares the verdict on each with the expected one, under
// a cap of 16 MB. fws(), cws() and zws() make the plain, zlib and LZMA forms, all starting with
// header(). The declared length is passed separately from the body size, so a row can declare one
// size and hold another.
constexpr qint64 kCap = 16 * 1024 * 1024;

// Eight bytes: the signature, a version byte of 10 and the length, low byte first.
QByteArray header(const char *sig, quint32 declared) {
    QByteArray h(sig, 3);
    h.append(char(10));
    for (int i = 0; i < 4; ++i)
        h.append(char((declared >> (8 * i)) & 0xff));
    return h;
}

// With the default body the file is 40 bytes long, so fws(40) declares its true size.
QByteArray fws(quint32 declared, int bodyBytes = 32) {
    return header("FWS", declared) + QByteArray(bodyBytes, '\0');
}

// A CWS whose body inflates to `bodyBytes` zeros.
QByteArray cws(quint32 declared, qint64 bodyBytes) {
    const QByteArray body(bodyBytes, '\0');
    // compressBound() gives the worst case for the buffer; compress2() then replaces size with the
    // bytes really written, which the truncation needs.
    uLongf size = compressBound(uLong(body.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(body.constData()),
              uLong(body.size()), 9);
    out.truncate(int(size));
    return header("CWS", declared) + out;
}

// A ZWS whose body inflates to `bodyBytes` zeros, its LZMA dictionary of
// `dictBytes` as the properties say.
QByteArray zws(quint32 declared, qint64 bodyBytes, quint32 dictBytes = 1 << 20) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 0);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &options) != LZMA_OK)
        return {};
    const QByteArray body(bodyBytes, '\0');
    QByteArray alone(int(bodyBytes / 100 + 4096), '\0');
    s.next_in = reinterpret_cast<const uint8_t *>(body.constData());
    s.avail_in = size_t(body.size());
    s.next_out = reinterpret_cast<uint8_t *>(alone.data());
    s.avail_out = size_t(alone.size());
    // All the input is there from the start, so LZMA_FINISH is passed each time; the loop ends at
    // the stream's end or at an error.
    while (lzma_code(&s, LZMA_FINISH) == LZMA_OK) {
    }
    alone.truncate(int(s.total_out));
    lzma_end(&s);
    // .lzma: 5 property bytes (the last four the dictionary size), 8 of size, data.
    QByteArray props = alone.left(5);
    // Only the stated dictionary size changes, not the encoding, so a row can ask for 3 GB without
    // the encoder using it.
    for (int i = 0; i < 4; ++i)
        props[1 + i] = char((dictBytes >> (8 * i)) & 0xff);
    // Skips the 5 property bytes and the 8 of size. A ZWS has the compressed length in 4 bytes
    // instead, ahead of the properties.
    const QByteArray data = alone.mid(13);
    QByteArray out = header("ZWS", declared);
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(data.size()) >> (8 * i)) & 0xff));
    return out + props + data;
}

}  // namespace

Q_DECLARE_METATYPE(swfcheck::Verdict)

class TestSwfCheck : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data() {
        using V = swfcheck::Verdict;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<V>("verdict");
        const qint64 mb = 1024 * 1024;
        QTest::newRow("empty") << QByteArray() << V::NotAMovie;
        // The explicit 6 keeps the zero byte in the array; the signature is right but the length
        // field is incomplete.
        QTest::newRow("header cut short") << QByteArray("FWS\x0a\x10\x00", 6) << V::NotAMovie;
        QTest::newRow("a web page") << QByteArray("<html><body>no</body></html>") << V::NotAMovie;
        QTest::newRow("plain movie") << fws(40) << V::Movie;
        QTest::newRow("plain, declares the cap") << fws(quint32(kCap)) << V::Movie;
        QTest::newRow("plain, declares a byte over") << fws(quint32(kCap + 1)) << V::TooLarge;
        // Read as a signed 32-bit number this length would be -1 and pass under the cap.
        QTest::newRow("plain, declares 4 GB") << fws(0xffffffffu) << V::TooLarge;
        QTest::newRow("zlib, honest") << cws(quint32(mb + 8), mb) << V::Movie;
        QTest::newRow("zlib, declares 1 GB") << cws(1u << 30, 1000) << V::TooLarge;
        QTest::newRow("zlib, declares 100 kB, inflates to 17 MB") << cws(100000, 17 * mb) << V::TooLarge;
        // A valid zlib header followed by bytes that don't inflate: damage alone isn't a reason to
        // refuse.
        QTest::newRow("zlib, body damaged: left to the player")
            << header("CWS", 1000) + QByteArray("\x78\x9c\xff\xff\xff\xff", 6) << V::Movie;
        QTest::newRow("lzma, honest") << zws(quint32(mb + 8), mb) << V::Movie;
        QTest::newRow("lzma, declares 1 GB") << zws(1u << 30, 1000) << V::TooLarge;
        QTest::newRow("lzma, declares 100 kB, inflates to 17 MB") << zws(100000, 17 * mb) << V::TooLarge;
        // 64 MB is over kCap and still accepted, so the dictionary isn't held to the cap for the
        // body.
        QTest::newRow("lzma, a 64 MB dictionary, as xz -9 writes") << zws(1000, 1000, 64u << 20) << V::Movie;
        QTest::newRow("lzma, asks for a 3 GB dictionary") << zws(1000, 1000, 3u << 30) << V::TooLarge;
    }
    void verdicts() {
        QFETCH(QByteArray, file);
        QFETCH(swfcheck::Verdict, verdict);
        QCOMPARE(swfcheck::check(file, kCap), verdict);
    }

    void declaredLengthIsLittleEndian() {
        QCOMPARE(swfcheck::declaredLength(QByteArray("FWS\x0a\x78\x56\x34\x12", 8)), qint64(0x12345678));
        QCOMPARE(swfcheck::declaredLength(QByteArray("XWS\x0a\x78\x56\x34\x12", 8)), qint64(-1));
    }
};

QTEST_APPLESS_MAIN(TestSwfCheck)
#include "tst_swfcheck.moc"
