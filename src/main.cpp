// Vantrel Pro: the window with the real platform pieces.
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/launch.h"
#include "app/splash.h"
#include "app/vtpro3.h"
#include "core/settingkeys.h"
#include "core/version.h"
#include "platform/platform.h"
#include "platform/queuejournal.h"
#include "ruffle/moviefactory.h"

int main(int argc, char *argv[]) {
    // --help, --version and mistakes answer before the web engine or the fetch
    // helper starts.
    const CommandLine line =
        parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "vtpro: %s\n%s", line.error.c_str(), usageText().c_str());
            return 2;
        case CommandLine::Action::Run:
            break;
    }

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
    QApplication::setApplicationVersion(QStringLiteral(VT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("example.vantrel.VantrelPro"));

    SettingsStore store(SettingsStore::defaultPath());
    const QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath());

    // The splash first, so that the person sees the program at once; it names
    // the publisher that the settings come from.
    const settingkeys::Key &publisherKey = settingkeys::PublisherUrl;
    QString publisherUrl =
        store.getSetting(settingkeys::appNameFor(programFolder), publisherKey.section, publisherKey.name);
    if (publisherUrl.isEmpty())
        publisherUrl = publisherKey.fallback;
    StartupSplash splash(publisherUrl);
    splash.showNow();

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
    platform.programFolder = programFolder;
    platform.stateFolder = QueueJournal::defaultFolder();
    platform.progress = &splash;

    // Startup runs before the window is shown.
    const std::unique_ptr<VTPro3> window = openMainWindow(platform, &splash);
    return app.exec();
}
