#pragma once
// The web profile both browsers share: the program's own, kept on disk, so
// cookies and site storage (a person's sign-in) outlive the run.
class QWebEngineProfile;
class QString;

// Created on first use and owned by the application. Storage lives under the
// user's data folder and the cache under the cache folder, both named after
// the application and readable by the owner only.
QWebEngineProfile *browserProfile();

// Creates path and any missing parents with owner-only permissions, and
// narrows path itself to owner-only when it already exists. False when it
// can't be made.
bool makePrivateFolder(const QString &path);
