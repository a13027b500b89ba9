#pragma once
// The movie rotation: twelve numbered movies, one step per tick, 12 wrapping to 1.
#include <QString>
#include <QtGlobal>

namespace rotation {

inline constexpr qint16 kMovies = 12;

inline qint16 nextMovieNumber(qint16 current) {
    if (current == kMovies)
        current = 0;
    return static_cast<qint16>(current + 1);
}

// The publisher's address followed by the movie's path; plain digits, no padding.
inline QString movieAddress(const QString &publisherUrl, qint16 number) {
    return publisherUrl + QStringLiteral("/flashmovs/mspace") + QString::number(number) +
           QStringLiteral(".swf");
}

}  // namespace rotation
