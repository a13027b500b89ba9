#pragma once
// The friend queue's journal, so that a crash, a kill or a power cut doesn't
// lose the queue: every change is one record appended to a file of this
// instance's own in the person's state folder, written to the system at once.
// A normal end removes the file; the next start finds the journals of
// instances that ended otherwise and replays them.
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QueueJournal {
public:
    // The state folder of the program: $XDG_STATE_HOME (else ~/.local/state),
    // then the organisation and application name.
    static QString defaultFolder();

    // Looks for the journals that instances no longer running left in
    // `folder`, holding each one's lock, then starts this instance's own
    // journal there (folder created owner-only). A journal whose instance still
    // runs is left alone.
    explicit QueueJournal(const QString &folder);
    // The normal end: this instance's journal and its lock are removed.
    ~QueueJournal();
    QueueJournal(const QueueJournal &) = delete;
    QueueJournal &operator=(const QueueJournal &) = delete;

    // Whether changes are being journaled; false when the folder or the file
    // couldn't be made (then error() says why).
    bool isOpen() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // The IDs the ended instances had queued, oldest journal first, each in its
    // queue's order.
    QStringList orphaned() const { return m_orphaned; }
    // Removes those journals (after they were put back, or declined).
    void dropOrphans();

    // The changes, as the queue makes them.
    void appended(const QString &id);
    void removed(int first, int count);
    void cleared();
    // Writes the whole queue anew when the journal has grown far beyond it;
    // `current` is asked only then.
    template <class Current>
    void compactIfLong(int length, Current current) {
        if (isOpen() && m_records > 4 * qint64(length) + 4096)
            rewrite(current());
    }

    // The queue a journal's text describes; a torn last record (no line end)
    // and everything from a damaged record on are left out.
    static QStringList replay(const QByteArray &text);

private:
    void write(const QByteArray &record);
    void rewrite(const QStringList &ids);
    QByteArray header() const;

    struct Orphan {
        QString path;
        std::unique_ptr<QLockFile> lock;
    };
    std::vector<Orphan> m_orphans;
    QStringList m_orphaned;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_fd = -1;
    qint64 m_records = 0;
    QString m_error;
};
