#pragma once
// The settings file's text: INI sections and `key=value` lines in the form that
// QSettings writes (percent-escaped group names, `\` between key levels, C-style
// escapes and quotes in values), so files written by earlier versions read the
// same. Reading is tolerant: a line that can't be read is skipped on its own,
// every other line is used, and the text is marked as not clean so that the
// caller can keep a copy before anything is lost by a rewrite.
#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace ini {

// Full key ("group/section/key", levels joined by '/') to text.
using Values = QMap<QString, QString>;

struct Contents {
    Values values;
    // False when a rewrite from `values` would lose something of the text: a
    // byte-order mark, a comment, an unreadable or overlong line, keys under an
    // unreadable section header, bytes that aren't UTF-8, a key given twice, a
    // value of a kind other than text.
    bool clean = true;
};

// Longest line read (longer ones are skipped), and how much of key and value
// text is kept in all; the program's own lines are far shorter.
inline constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;
inline constexpr qsizetype kMaxKeptBytes = qsizetype(16) << 20;

// Reads a text handed over in pieces of any size, so that a large file is read
// in bounded memory.
class Reader {
public:
    void feed(QByteArrayView bytes);
    Contents finish();

private:
    void endLine();
    void line(QByteArrayView text);
    void sectionHeader(QByteArrayView text);

    Contents m_contents;
    QByteArray m_line;
    bool m_overlong = false;
    bool m_firstLine = true;
    bool m_sectionReadable = true;
    QString m_section;  // the current section's prefix: empty, or ending in '/'
    qsizetype m_kept = 0;
};

Contents parse(QByteArrayView text);

// A key as the file keeps it: no empty levels ("a//b/" is "a/b"), as QSettings
// kept keys.
QString normalizedKey(QStringView key);

// The text of `values`, sections in key order; parse() reads it back unchanged
// and clean.
QByteArray write(const Values &values);

}  // namespace ini
