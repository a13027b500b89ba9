#include "core/download_rules.h"

namespace {

// A file name holds 255 bytes; the engine writes under the name with a
// ".crdownload" suffix until the download is complete.
constexpr int kMaxNameBytes = 240;

bool droppedChar(QChar c) {
    const QChar::Category cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Separator_Line ||
           cat == QChar::Separator_Paragraph || cat == QChar::Other_Surrogate || c == QChar(0xFFFD);
}

// Where the extension starts ("paper.pdf" at 5); the size when there is none.
qsizetype extensionStart(const QString &name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A long tail after the last dot is no extension.
    if (dot <= 0 || name.size() - dot > 16)
        return name.size();
    return dot;
}

// `stem` cut at whole characters so that stem + tail fits in kMaxNameBytes.
QString fitted(QString stem, const QString &tail) {
    const qsizetype room = kMaxNameBytes - tail.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + tail;
}

}  // namespace

QString safeDownloadName(const QString &suggested) {
    QString name = suggested;
    const qsizetype cut = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    QString kept;
    kept.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A whole pair of surrogates is one character of its own.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            kept += c;
            kept += name[++i];
            continue;
        }
        if (!droppedChar(c))
            kept += c;
    }
    auto dropsAtStart = [](QChar c) { return c == u'.' || c.isSpace(); };
    qsizetype start = 0;
    while (start < kept.size() && dropsAtStart(kept[start]))
        ++start;
    kept = kept.mid(start);
    while (!kept.isEmpty() && (kept.back() == u'.' || kept.back().isSpace()))
        kept.chop(1);
    if (kept.isEmpty())
        return QStringLiteral("download");
    if (kept.toUtf8().size() > kMaxNameBytes) {
        const qsizetype ext = extensionStart(kept);
        kept = fitted(kept.left(ext), kept.mid(ext));
    }
    return kept;
}

QString freeDownloadName(const QString &name, const std::function<bool(const QString &)> &taken) {
    if (!taken(name))
        return name;
    const qsizetype ext = extensionStart(name);
    const QString stem = name.left(ext), extension = name.mid(ext);
    for (int n = 1;; ++n) {
        const QString candidate = fitted(stem, QStringLiteral(" (%1)").arg(n) + extension);
        if (!taken(candidate))
            return candidate;
    }
}
