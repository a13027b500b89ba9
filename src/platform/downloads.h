#pragma once
// Downloads of the browsers, kept in the person's download folder
// (QStandardPaths::DownloadLocation) under a safe name of their own
// (core/download_rules.h), never over a file that is there. A note beside
// the window names the file when it is saved, with a button that shows its
// folder, or says why it wasn't; a download that is cancelled or fails
// leaves no partial file. Nothing downloaded is ever opened or run.
class QWebEngineDownloadRequest;
class QWidget;

// Takes `download` (just requested) into the download folder; the notes go
// to `noteParent`'s window.
void keepDownload(QWebEngineDownloadRequest *download, QWidget *noteParent);
