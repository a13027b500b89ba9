// Vantrel Pro: the window with the real platform pieces.
#include <QApplication>
#include <QDir>

#include "app/launch.h"
#include "app/vtpro3.h"
#include "movies/moviefactory.h"
#include "platform/platform.h"

int main(int argc, char *argv[]) {
    // Before QApplication: the GPU choice and the movie panels' shared renderer.
    prepareWebEngine();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel Pro"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel-pro"));

    SettingsStore store(SettingsStore::defaultPath());
    Inet inet;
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

    // Startup runs before the window is shown.
    const std::unique_ptr<VTPro3> window = openMainWindow(platform);
    return app.exec();
}
