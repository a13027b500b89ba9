#include "platform/downloads.h"

#include "core/download_rules.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineDownloadRequest>

#include <memory>

namespace {

// Files of downloads still under way: taken, though perhaps not yet on disk.
QSet<QString> &filesUnderWay() {
    static QSet<QString> files;
    return files;
}

bool taken(const QString &path) {
    const QFileInfo info(path);
    // A link that leads nowhere is taken as well: writing to it would follow it.
    return filesUnderWay().contains(path) || info.exists() || info.isSymLink();
}

// A note beside the window that takes neither the focus nor the window's
// input; `folder` gives it the button that shows the folder.
void showNote(QWidget *parent, const QString &text, const QString &folder) {
    auto *note = new QMessageBox(QMessageBox::Information, QStringLiteral("Download"), text,
                                 QMessageBox::NoButton, parent ? parent->window() : nullptr);
    note->setObjectName(QStringLiteral("downloadNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWindowModality(Qt::NonModal);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!folder.isEmpty()) {
        QPushButton *show = note->addButton(QStringLiteral("Show folder"), QMessageBox::ActionRole);
        show->setObjectName(QStringLiteral("showFolder"));
        // Only the folder is handed to the desktop, never the file itself.
        QObject::connect(show, &QPushButton::clicked, note,
                         [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    }
    note->addButton(QMessageBox::Close);
    note->show();
}

}  // namespace

void keepDownload(QWebEngineDownloadRequest *download, QWidget *noteParent) {
    QPointer<QWidget> parent(noteParent);
    const QString suggested = safeDownloadName(download->suggestedFileName());
    // The browsers never save a page themselves; only files a site sends are kept.
    if (download->isSavePageDownload()) {
        download->cancel();
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        download->cancel();
        showNote(parent,
                 QStringLiteral("“%1” was not downloaded: there is no download folder.").arg(suggested), {});
        return;
    }
    const QDir dir(folder);
    const QString name =
        freeDownloadName(suggested, [&](const QString &n) { return taken(dir.filePath(n)); });
    const QString path = dir.filePath(name);
    filesUnderWay().insert(path);
    // A request the engine drops without an end (it starts a download it
    // retries anew) frees its name as well.
    QObject::connect(download, &QObject::destroyed, [path] { filesUnderWay().remove(path); });
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(name);
    auto ended = std::make_shared<bool>(false);
    QObject::connect(
        download, &QWebEngineDownloadRequest::stateChanged, download,
        [download, parent, folder, name, path, ended](QWebEngineDownloadRequest::DownloadState state) {
            if (state == QWebEngineDownloadRequest::DownloadInProgress ||
                state == QWebEngineDownloadRequest::DownloadRequested || *ended)
                return;
            *ended = true;
            filesUnderWay().remove(path);
            if (state == QWebEngineDownloadRequest::DownloadCompleted) {
                showNote(parent,
                         QStringLiteral("Saved “%1” in %2.").arg(name, QDir::toNativeSeparators(folder)),
                         folder);
                return;
            }
            const QString why = download->interruptReasonString();
            // An interrupted download keeps its part for a resume that never
            // comes: it is cancelled, and what it wrote is removed.
            if (state == QWebEngineDownloadRequest::DownloadInterrupted)
                download->cancel();
            QFile::remove(path);
            showNote(parent,
                     why.isEmpty() ? QStringLiteral("“%1” was not downloaded.").arg(name)
                                   : QStringLiteral("“%1” was not downloaded: %2.").arg(name, why),
                     {});
        });
    download->accept();
}
