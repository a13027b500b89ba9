#pragma once
// A movie panel: keeps the player settings and the current movie address.
// This base panel shows the movie's address; a player subclass plays it.
#include <QString>
#include <QWidget>

class QLabel;

struct MovieSettings {
    QString Movie;
    bool Play = true;
    bool Loop = true;
    QString Quality = QStringLiteral("High");
    QString Scale = QStringLiteral("ShowAll");
    QString WMode = QStringLiteral("Window");
    bool Menu = true;
    QString AllowNetworking = QStringLiteral("all");
    bool AllowFullScreen = false;
};

class MoviePanel : public QWidget {
    Q_OBJECT
public:
    explicit MoviePanel(const MovieSettings &settings, QWidget *parent = nullptr);
    ~MoviePanel() override = default;

    const MovieSettings &settings() const { return m_settings; }
    QString Movie() const { return m_settings.Movie; }
    // Returns at once; the panel shows the new movie in place of the old one.
    virtual void setMovie(const QString &address);

protected:
    MovieSettings m_settings;

private:
    QLabel *m_address = nullptr;
};
