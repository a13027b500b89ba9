#pragma once
// The startup splash: the program's name and icon and how many of the
// publisher's seven settings have arrived, shown from the first moments of
// startup until the window shows (or a failure box is about to).
#include <QElapsedTimer>
#include <QSplashScreen>

#include "platform/platform.h"

class StartupSplash : public QSplashScreen, public StartupProgress {
    Q_OBJECT
public:
    // `publisherUrl` names the host the settings come from.
    explicit StartupSplash(const QString &publisherUrl);

    // Shows it: on X11 the X server draws it (the icon and the name) as soon
    // as it is on the screen; elsewhere this waits until it is drawn.
    void showNow();

    void fetched(int done, int total) override;
    void close() override { QSplashScreen::close(); }

    // "Fetching settings from HOST… DONE of TOTAL".
    static QString progressText(const QString &host, int done, int total);

protected:
    void drawContents(QPainter *painter) override;

private:
    QString m_host;
    QElapsedTimer m_drawn;  // since the progress line was last drawn
};
