// Vantrel Pro: the window with the real platform pieces.
#include <QApplication>
#include <QDir>

#include "app/launch.h"
#include "app/vtpro3.h"
#include "platform/platform.h"
#include "platform/queuejournal.h"
#include "ruffle/moviefactory.h"

int main(int argc, char *argv[]) {
    // The fetch helper loads while the rest of startup runs; startup hands it
    // the publisher's seven texts to fetch.
    Inet inet;
    inet.prepare();

    // Before QApplication: the GPU choice and the movie panels' shared renderer.
    prepareWebEngine();
    // The menu bar stays in the window on every desktop: the layout counts its
    // height and its F1 to F4 items are the window's key legend. It also
    // spares startup the search for a desktop menu service on the session bus
    // (several milliseconds where there is no bus).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel Pro"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel-pro"));

    SettingsStore store(SettingsStore::defaultPath());
    MessageBoxes boxes;
    Keystroke keystroke;

    Platform platform;
    platform.newBrowser = [](QWidget *parent) -> WebBrowser * { return new WebEngineBrowser(parent); };
    // Ruffle-backed panels when Ruffle's files are beside the program.
    platform.newMoviePanel = moviePanelFactory();
    platform.store = &store;
    platform.inet = &inet;
    platform.boxes = &boxes;
    platform.keystroke = &keystroke;
    platform.programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath());
    platform.stateFolder = QueueJournal::defaultFolder();

    // Startup runs before the window is shown.
    const std::unique_ptr<VTPro3> window = openMainWindow(platform);
    return app.exec();
}
