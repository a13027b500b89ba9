#pragma once
// The web profile both browsers share: the program's own, kept on disk, so
// cookies and site storage (a person's sign-in) outlive the run.
class QWebEngineProfile;
class QString;

// Created on first use and owned by the application. Storage lives under the
// user's data folder and the cache under the cache folder, both named after
// the application and readable by the owner only. When those folders can't be
// trusted (profileFolderProblem), or another instance holds the profile, the
// run uses an off-the-record profile instead and browserProfileProblem says why.
QWebEngineProfile *browserProfile();

// Why this run's browsers don't use the program's own profile, as a sentence
// for the person; empty when they do (or no browser has been made yet).
QString browserProfileProblem();

// Creates path and any missing parents with owner-only permissions, and
// narrows path itself to owner-only when it already exists. False when it
// can't be made.
bool makePrivateFolder(const QString &path);

// Makes the profile folder `base`/`sub` (sub: the program's levels under the
// user's data or cache folder, e.g. "Vantrel/Vantrel Pro/WebEngine") and
// checks each of its levels under `base`: a real folder (no symbolic link),
// the person's own, owner-only (the program narrows its own levels to 0700)
// and, at the end, writable. Empty when all holds, else what is wrong, for
// the person.
QString profileFolderProblem(const QString &base, const QString &sub);
