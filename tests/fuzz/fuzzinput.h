#pragma once
// Splits a fuzzer's input into text fields: the first `n - 1` lines are fields,
// the rest of the input is the last one. Bytes are read as UTF-8 (bytes that
// aren't become replacement characters), so each field is any text.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

inline QList<QString> fuzzFields(const uint8_t *data, size_t size, int n) {
    QByteArrayView rest(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QString> fields;
    for (int i = 0; i < n - 1; ++i) {
        const qsizetype end = rest.indexOf('\n');
        fields << QString::fromUtf8(end < 0 ? rest : rest.first(end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    fields << QString::fromUtf8(rest);
    return fields;
}

// Stops the run with a message that names the broken property; libFuzzer keeps
// the input as a finding.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            fprintf(stderr, "property broken at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            abort();                                                                      \
        }                                                                                 \
    } while (0)
