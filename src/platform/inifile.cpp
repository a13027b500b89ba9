/*
 * Turns INI text in the manner of QSettings into full keys with their texts, and such a map back
 * into INI text. The reader gathers bytes into lines; a header line sets the section that goes
 * before the keys after it, and a key line passes through unescaping, the '@' forms and key
 * normalizing before it is stored. Lines that can't be kept, and comments, clear `clean`, but
 * reading goes on. The writer's escapes are chosen to fit the reader's, so the two sides must be
 * changed together.
 */
#include "platform/inifile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace ini {
namespace {

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return 10 + (c - 'a');
    if (c >= 'A' && c <= 'F')
        return 10 + (c - 'A');
    return -1;
}

bool isPrintableAscii(QByteArrayView text) {
    for (char c : text)
        if (uchar(c) < 0x20 || uchar(c) > 0x7e)
            return false;
    return true;
}

bool isValidUtf8(QByteArrayView text) {
    // The decoder does its work only when its result is turned into a string, so the unused string
    // is needed before hasError() can tell anything. Stateless makes a sequence cut off at the end
    // an error instead of a remainder kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(text);
    return !decoder.hasError();
}

// A key level name: '\' separates levels, %XX and %UXXXX are escaped characters,
// anything else stands for itself.
QString unescapeKey(QByteArrayView key) {
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size();) {
        const char c = key[i];
        if (c == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c == '%') {
            // "%41" gives 'A' and "%U0416" gives U+0416; only a capital U announces four digits.
            const bool wide = i + 1 < key.size() && key[i + 1] == 'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            // An escape that is cut short or holds a digit that isn't hex falls through to the
            // plain case below: the '%' stands for itself and the characters after it are read
            // anew, so "50%" stays "50%".
            if (first + digits <= key.size()) {
                char16_t value = 0;
                bool ok = true;
                for (int d = 0; d < digits && ok; ++d) {
                    const int v = hexValue(key[first + d]);
                    ok = v >= 0;
                    value = char16_t(value * 16 + v);
                }
                if (ok) {
                    out += QChar(value);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += QLatin1Char(c);
        ++i;
    }
    return out;
}

// Writes a key so that unescapeKey() gives it back: "a/b c" becomes "a\b%20c", and U+0416 becomes
// "%U0416". It goes by UTF-16 units, so a surrogate pair becomes two %U escapes. '%' and '=' are
// escaped too ("%25", "%3D"), since the reader would take them for an escape and for the end of
// the key. The output is printable ASCII, which line() demands of keys.
void escapeKey(QStringView key, QByteArray &out) {
    static const char hex[] = "0123456789ABCDEF";
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xf];
        }
    }
}

struct Value {
    QString text;
    bool comment = false;  // a `;` comment followed the value
};

// A value: quoted parts keep their blanks, `\` escapes (named, \x hex, octal)
// stand for one character, an unquoted `;` starts a comment. Nothing when the
// value can't be read: raw control characters, an unclosed quote, or a
// trailing `\` (which would continue the value on the next line).
std::optional<Value> unescapeValue(QByteArrayView v) {
    for (char c : v)
        if (uchar(c) < 0x20 && c != '\t')
            return std::nullopt;

    // A byte-order mark inside a value is a character like any other.
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    Value result;
    QString &out = result.text;
    bool inQuotes = false, quoted = false;
    qsizetype i = 0;
    // The length of `out` that the final trimming must not go below: blanks that came from an
    // escape lie before it and stay, plain ones after it may go.
    qsizetype chopLimit = 0;
    auto skipBlanks = [&] {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
            ++i;
        chopLimit = out.size();
    };
    skipBlanks();
    while (i < v.size()) {
        const char c = v[i];
        if (c == '\\') {
            ++i;
            if (i >= v.size())
                return std::nullopt;
            const char e = v[i++];
            static const char named[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                            {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto &n : named) {
                if (e == n[0]) {
                    out += QLatin1Char(n[1]);
                    done = true;
                    break;
                }
            }
            if (!done && e == 'x' && i < v.size() && hexValue(v[i]) >= 0) {
                char16_t value = 0;
                // Takes as many hex digits as follow and keeps the low 16 bits: "\x12345" ends as
                // 0x2345. There is no fixed length, which is why escapeValue() has to escape a hex
                // digit that comes after such an escape.
                while (i < v.size() && hexValue(v[i]) >= 0)
                    value = char16_t((value << 4) + hexValue(v[i++]));
                out += QChar(value);
            } else if (!done && e >= '0' && e <= '7') {
                // Octal digits are taken the same way: "\101" goes 1, 8, 65 and gives 'A'. "\0" is
                // the shortest case, the null character.
                char16_t value = char16_t(e - '0');
                while (i < v.size() && v[i] >= '0' && v[i] <= '7')
                    value = char16_t((value << 3) + (v[i++] - '0'));
                out += QChar(value);
            }
            // Any other escaped character stands for nothing.
            chopLimit = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks after a closing quote are dropped, so `"a" "b"` reads as "ab".
            if (!inQuotes)
                skipBlanks();
        } else if (c == ';' && !inQuotes) {
            result.comment = true;
            break;
        } else {
            // Plain bytes are decoded as one run, so that a character of several bytes isn't
            // split. The bytes that end a run are ASCII and can't occur inside a UTF-8 sequence.
            qsizetype j = i + 1;
            while (j < v.size() && v[j] != '\\' && v[j] != '"' && (inQuotes || v[j] != ';'))
                ++j;
            out += decode(v.sliced(i, j - i));
            i = j;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The line arrives trimmed, so plain blanks at the end are mostly those before a comment: `a
    // ; note` gives "a". A quote anywhere in the value turns this trimming off.
    if (!quoted)
        while (out.size() > chopLimit && (out.back() == u' ' || out.back() == u'\t'))
            out.chop(1);
    return result;
}

// Appends `value` to `out` in a form that unescapeValue() and valueText() turn back into the same
// text.
void escapeValue(const QString &value, QByteArray &out) {
    // `out` already holds the key and '=', so the place where the value begins is kept for the
    // opening quote.
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    // A text that begins with '@' is marked as text by a second '@'.
    const QString s = value.startsWith(u'@') ? QStringLiteral("@") + value : value;
    auto hexEscape = [&](char16_t c) {
        out += "\\x";
        out += QByteArray::number(uint(c), 16);
        escapeNextIfHex = true;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // An unquoted ';' would start a comment, and QSettings reads an unquoted ',' as a list
        // separator. The quotes can only be added at the end, once the whole text has been seen.
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // After "\x1" a plain 'b' would be read as part of the number, giving 0x1b. It is written
        // as "\x62" instead, and as that is a hex escape too, the rule holds for the character
        // after it as well.
        if (escapeNextIfHex && isHexDigit(c)) {
            hexEscape(c);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
            case 0:
                out += "\\0";
                escapeNextIfHex = true;
                break;
            case u'\a':
                out += "\\a";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\v':
                out += "\\v";
                break;
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            default:
                if (c <= 0x1f || c == 0x7f || c == 0xfeff) {  // QSettings drops a leading U+FEFF
                    hexEscape(c);
                } else if (c < 0x80) {
                    out += char(c);
                } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                    // Both halves are converted together, since neither has a UTF-8 form alone;
                    // the loop then passes over the second one.
                    out += QStringView(s).sliced(i, 2).toUtf8();
                    ++i;
                } else if (QChar::isSurrogate(c)) {
                    hexEscape(c);  // a lone half of a pair has no UTF-8 form
                } else {
                    out += QStringView(s).sliced(i, 1).toUtf8();
                }
        }
    }
    // The reader trims blanks at either end of an unquoted value. Tabs need no quotes, as they are
    // written as "\t".
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The text of a value as QSettings would turn it into a string: "@@" marks text
// that begins with '@'; "@String(...)", "@ByteArray(...)" and "@Invalid()" hold
// text or nothing; the other kinds QSettings writes ("@Variant(...)", ...) are
// no text. Anything else that begins with '@' is text as it stands.
std::optional<QString> valueText(const QString &raw) {
    if (!raw.startsWith(u'@'))
        return raw;
    // "@@x" gives "@x", the reverse of the '@' that escapeValue() puts in front.
    if (raw.startsWith(QStringLiteral("@@")))
        return raw.mid(1);
    if (!raw.endsWith(u')'))
        return raw;
    // This is an empty text, not a missing one: the key is kept.
    if (raw == QStringLiteral("@Invalid()"))
        return QString();
    if (raw.startsWith(QStringLiteral("@String(")))
        return raw.sliced(8).chopped(1);
    // Each character here stands for one byte, and the bytes together are UTF-8: "\xc3\xa9"
    // arrives as U+00C3 U+00A9, becomes the bytes C3 A9 and reads as U+00E9.
    if (raw.startsWith(QStringLiteral("@ByteArray(")))
        return QString::fromUtf8(raw.sliced(11).chopped(1).toLatin1());
    for (const char *kind : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
        if (raw.startsWith(QLatin1String(kind)))
            return std::nullopt;
    return raw;
}

}  // namespace

// Pieces may be cut anywhere, even inside a character, since a line is looked at only once its end
// has come. '\r' and '\n' each end a line; "\r\n" thus adds an empty line, which line() ignores.
void Reader::feed(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        qsizetype end = 0;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArrayView piece = bytes.first(end);
        if (!m_overlong) {
            // A line past the limit is given up while it grows, so a text without line ends can't
            // fill the memory. The flag makes the rest of that line be skipped, and endLine()
            // clears it.
            if (m_line.size() + piece.size() > kMaxLineBytes) {
                m_overlong = true;
                m_line.clear();
                m_line.squeeze();
            } else {
                m_line += piece;
            }
        }
        if (end == bytes.size())
            return;
        endLine();
        bytes = bytes.sliced(end + 1);
    }
}

Contents Reader::finish() {
    // The last line may lack a line end, so it is ended here; after the reset the reader can take
    // another text from its start.
    endLine();
    Contents out = std::move(m_contents);
    *this = Reader();
    return out;
}

void Reader::endLine() {
    if (m_overlong) {
        m_contents.clean = false;
        m_overlong = false;
    } else {
        line(m_line);
    }
    m_line.clear();
    m_firstLine = false;
}

void Reader::line(QByteArrayView text) {
    // With the byte-order mark left in place, a '[' behind it would not be seen as the start of a
    // header.
    if (m_firstLine && text.startsWith("\xef\xbb\xbf")) {
        text = text.sliced(3);
        m_contents.clean = false;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return;
    if (text.front() == '[') {
        sectionHeader(text);
        return;
    }
    // Comments, lines without a key, keys of unknown sections are skipped.
    const bool keyLine = m_sectionReadable && text.front() != ';' && text.front() != '#';
    // The first '=' splits the line: "a=b=c" is key "a" with value "b=c". Each step from here on
    // yields nothing when the one before did, so the single test of `valueString` catches comment
    // lines, bad keys and bad values alike.
    const qsizetype equals = keyLine ? text.indexOf('=') : -1;
    const QByteArrayView key = equals > 0 ? text.first(equals).trimmed() : QByteArrayView();
    const bool keyReadable = !key.isEmpty() && isPrintableAscii(key);
    const std::optional<Value> value = keyReadable ? unescapeValue(text.sliced(equals + 1)) : std::nullopt;
    const std::optional<QString> valueString = value ? valueText(value->text) : std::nullopt;
    if (!valueString) {
        m_contents.clean = false;
        return;
    }
    if (value->comment || !isValidUtf8(text))
        m_contents.clean = false;
    const QString fullKey = normalizedKey(QString(m_section + unescapeKey(key)));
    // A key made of separators alone, such as "\" before any header, normalizes to nothing.
    if (fullKey.isEmpty()) {
        m_contents.clean = false;
        return;
    }
    const qsizetype size = fullKey.size() + valueString->size();
    // A pair that would pass the limit is left out, but a smaller one after it may still fit. A
    // repeated key counts each time.
    if (m_kept + size > kMaxKeptBytes) {
        m_contents.clean = false;
        return;
    }
    m_kept += size;
    // Compared in normalized form: "a\b" under [General] and "b" under [a] are both "a/b".
    if (m_contents.values.contains(fullKey))
        m_contents.clean = false;
    m_contents.values.insert(fullKey, *valueString);
}

void Reader::sectionHeader(QByteArrayView text) {
    // "[name]", perhaps followed by a comment; keys under a header that can't be
    // read are skipped, since their section is unknown.
    const qsizetype close = text.indexOf(']');
    const QByteArrayView rest = close > 0 ? text.sliced(close + 1).trimmed() : QByteArrayView();
    const QByteArrayView name = close > 0 ? text.sliced(1, close - 1).trimmed() : QByteArrayView();
    // An empty name passes: keys under "[]" get the prefix "/", which normalizedKey() drops, so
    // they end up without a level.
    m_sectionReadable = close > 0 && isPrintableAscii(name) && !name.contains('[') &&
                        (rest.isEmpty() || rest.front() == ';' || rest.front() == '#');
    if (!m_sectionReadable) {
        m_contents.clean = false;
        return;
    }
    if (!rest.isEmpty())
        m_contents.clean = false;
    // [General] in any case holds the keys without a level, and a section really named so is
    // written "[%General]". That form must be caught before unescapeKey(), which would leave the
    // '%' in the name, as "Ge" are not hex digits.
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        m_section.clear();
    else if (name.compare("%general", Qt::CaseInsensitive) == 0)
        m_section = QString::fromLatin1(name.sliced(1)) + u'/';
    else
        m_section = unescapeKey(name) + u'/';
}

// Drops empty levels: "/a//b/" becomes "a/b". A '/' is never added after another, so at most one
// is left at the end to chop.
QString normalizedKey(QStringView key) {
    QString out;
    out.reserve(key.size());
    for (QChar c : key)
        if (c != u'/' || (!out.isEmpty() && out.back() != u'/'))
            out += c;
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

Contents parse(QByteArrayView text) {
    Reader reader;
    reader.feed(text);
    return reader.finish();
}

// "a" = "1" and "b/c/d" = "2" become "[General]", "a=1", an empty line, "[b]" and "c\d=2". Only
// the first level makes a section; deeper ones stay in the key.
QByteArray write(const Values &values) {
    // Keys without a level go in [General]; the others under their first level.
    QByteArray out;
    auto writeLine = [&out](QStringView key, const QString &value) {
        escapeKey(key, out);
        out += '=';
        escapeValue(value, out);
        out += '\n';
    };
    bool general = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().contains(u'/'))
            continue;
        if (!general)
            out += "[General]\n";
        general = true;
        writeLine(it.key(), it.value());
    }
    QString section;
    bool first = true;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            continue;
        const QStringView name = QStringView(it.key()).first(slash);
        // A header is written whenever the first level changes, so a section gets a single header
        // only if its keys follow one another in `values`. `first` covers a key that begins with
        // '/': its empty name would otherwise equal the initial `section` and get no header.
        if (first || name != section) {
            if (!out.isEmpty())
                out += '\n';
            out += '[';
            if (name.compare(u"general", Qt::CaseInsensitive) == 0)
                out += '%';
            escapeKey(name, out);
            out += "]\n";
            section = name.toString();
            first = false;
        }
        writeLine(QStringView(it.key()).sliced(slash + 1), it.value());
    }
    return out;
}

}  // namespace ini
