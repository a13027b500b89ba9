/*
 * Keeps a queue on disk as a text file: a header line, then a line for each change, '+' with an
 * encoded ID, '-' with a start and a count, or "0" for an emptied queue. The constructor locks and
 * replays the journals of ended instances before it starts its own, so it never finds itself among
 * them. Changes then go through write(), while compaction puts a fresh file in the old one's
 * place.
 */
#include "platform/queuejournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/browserprofile.h"

namespace {

const QByteArray kMagic = QByteArrayLiteral("vantrel-queue-journal 1");
const QString kPattern = QStringLiteral("queue-*.journal");

QByteArray encoded(const QString &id) {
    // Spaces and line feeds become %20 and %0A, so an ID can't break up the line format.
    return QUrl::toPercentEncoding(id);
}

// Refuses negative numbers, since replay() uses the results as a list position and a length; *out
// is set only on success.
bool number(const QByteArray &text, int *out) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        return false;
    *out = n;
    return true;
}

}  // namespace

QString QueueJournal::defaultFolder() {
    // An unset, empty or relative value falls back to the folder under the home directory.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    QString folder = base;
    if (!QCoreApplication::organizationName().isEmpty())
        folder += QLatin1Char('/') + QCoreApplication::organizationName();
    if (!QCoreApplication::applicationName().isEmpty())
        folder += QLatin1Char('/') + QCoreApplication::applicationName();
    return folder;
}

QStringList QueueJournal::replay(const QByteArray &text) {
    QStringList ids;
    const QList<QByteArray> lines = text.split('\n');
    // The last piece has no line end: empty, or a record the end cut off.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (i == 0) {
            // Only the start is compared, as the header goes on with the process ID.
            if (!line.startsWith(kMagic))
                return {};
            continue;
        }
        if (line.startsWith('+') && line.size() > 1) {
            ids.append(QUrl::fromPercentEncoding(line.mid(1)));
        } else if (line.startsWith('-')) {
            const QList<QByteArray> f = line.mid(1).split(' ');
            int first = 0, count = 0;
            // The sum is taken in 64 bits so that two large numbers can't overflow. A range past
            // the end stops the replay, and the IDs gathered so far are returned.
            if (f.size() != 2 || !number(f[0], &first) || !number(f[1], &count) ||
                first + qint64(count) > ids.size())
                break;
            // After "+a", "+b" and "+c", the record "-0 2" leaves only c.
            ids.remove(first, count);
        } else if (line == "0") {
            ids.clear();
        } else {
            break;
        }
    }
    return ids;
}

QueueJournal::QueueJournal(const QString &folder) {
    if (!makePrivateFolder(folder)) {
        m_error = QStringLiteral("the folder %1 could not be made").arg(folder);
        return;
    }
    // The journals of ended instances, oldest first: their lock is free (or
    // stale: its process is gone).
    QDir dir(folder);
    // Time order is newest first, hence Reversed. The pattern has to match the whole name, which
    // leaves out the .lock and .new files.
    const QFileInfoList found = dir.entryInfoList({kPattern}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : found) {
        auto lock = std::make_unique<QLockFile>(info.filePath() + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);  // only a lock whose process is gone is stale
        if (!lock->tryLock(0))
            continue;  // its instance still runs
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            m_orphaned += replay(file.readAll());
        // Keeping the lock stops another starting instance from replaying the same journal before
        // dropOrphans().
        m_orphans.push_back({info.filePath(), std::move(lock)});
    }

    m_path = dir.filePath(QStringLiteral("queue-%1-%2.journal")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch()));
    // Locked before the file exists, so an instance that finds the journal finds its lock taken as
    // well.
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_error = QStringLiteral("the journal's lock %1 could not be taken").arg(m_lock->error());
        return;
    }
    // O_APPEND also serves cleared(): after the truncation the next record lands at the new end,
    // not at the old offset.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC,
                  0600);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    write(header());
}

QueueJournal::~QueueJournal() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // The file goes while its lock is still held, so no other instance can pick it up as an
        // orphan.
        QFile::remove(m_path);
    }
    if (m_lock)
        m_lock->unlock();
}

QByteArray QueueJournal::header() const {
    return kMagic + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}

void QueueJournal::dropOrphans() {
    for (Orphan &o : m_orphans) {
        QFile::remove(o.path);
        o.lock->unlock();
    }
    m_orphans.clear();
    m_orphaned.clear();
}

void QueueJournal::write(const QByteArray &record) {
    if (m_fd < 0)
        return;
    // One write per record: it reaches the system whole or, cut by a crash,
    // as a last line without its end, which replay leaves out.
    const char *p = record.constData();
    qsizetype left = record.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        // Interrupted by a signal before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(m_fd);
            // From here on isOpen() is false and later records are ignored; m_error keeps the
            // reason.
            m_fd = -1;
            return;
        }
        p += n;
        left -= n;
    }
    ++m_records;
}

void QueueJournal::appended(const QString &id) {
    write('+' + encoded(id) + '\n');
}

void QueueJournal::removed(int first, int count) {
    write('-' + QByteArray::number(first) + ' ' + QByteArray::number(count) + '\n');
}

void QueueJournal::cleared() {
    // Nothing waits: the journal starts again.
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) == 0) {
        // Reset before the header is written, because write() counts the header as a record.
        m_records = 0;
        write(header());
        return;
    }
    // When the file couldn't be truncated, this record empties the list on replay instead.
    write(QByteArrayLiteral("0\n"));
}

void QueueJournal::rewrite(const QStringList &ids) {
    // The whole queue into a new file, which then takes the journal's place.
    const QString next = m_path + QStringLiteral(".new");
    const int fd =
        ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    QByteArray text = header();
    for (const QString &id : ids)
        text += '+' + encoded(id) + '\n';
    bool ok = true;
    for (qsizetype done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // The data must be on disk before the rename, or a power cut could leave the journal's name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::unlink(QFile::encodeName(next).constData());
        // The old journal is untouched and stays in use, and m_records still holds its count, so a
        // later compactIfLong() can try again.
        return;
    }
    ::close(m_fd);
    // The old descriptor belongs to the file that the rename replaced; records appended there
    // would be lost.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // The header plus one record for each ID: 10 IDs make 11, and at that length compactIfLong()
    // acts again only above 4 * 10 + 4096 = 4136.
    m_records = ids.size() + 1;
}
