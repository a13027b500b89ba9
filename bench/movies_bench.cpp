// The movie panels' cost and its anchor, measured by vt-idle-bench.
//   vt-movies-bench anchor BASEURL [QUERY]  one view, one page, five Ruffle players
//                                           (QUERY: "?hide=swfTwo" leaves one out)
//   vt-movies-bench panels BASEURL          five movie panels where the window has them
// BASEURL serves /flashmovs/, /ruffle/ and /bench/. The two views print
// "ready" once all their movies are on screen.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <iterator>
#include <string>

#include "ruffle/moviefactory.h"
#include "ruffle/rufflepanel.h"

namespace {

struct Place {
    int left, top, width, height;
    const char *movie;
    bool play;
    const char *scale;
};

// The window's five panels at 96 DPI (twips / 15): swfOne, swfTwo (tool view
// on), swfThree, swfFour, swfFive.
const Place places[] = {
    {0, 0, 356, 65, "mspace1.swf", true, "ShowAll"},
    {88, 496, 380, 69, "mspace1.swf", true, "ShowAll"},
    {592, 39, 209, 25, "vtpro1.swf", true, "ShowAll"},
    {0, 148, 79, 129, "VTPro2.swf", false, "ShowAll"},
    {0, 65, 1001, 8, "barbergraphic.swf", true, "ExactFit"},
};

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode != "anchor" && mode != "panels") || argc < 3) {
        std::fprintf(stderr, "usage: %s anchor BASEURL [QUERY] | panels BASEURL\n", argv[0]);
        return 2;
    }
    prepareMovieEngine();
    QApplication app(argc, argv);
    const QString base = QString::fromLocal8Bit(argv[2]);
    const QString query = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    auto ready = [] {
        std::printf("ready\n");
        std::fflush(stdout);
    };

    QWidget window;
    window.setWindowTitle(QStringLiteral("movies bench"));
    window.resize(1001, 749);
    if (mode == "anchor") {
        auto *view = new QWebEngineView(&window);
        view->setGeometry(0, 0, 1001, 749);
        QObject::connect(view, &QWebEngineView::titleChanged, [ready](const QString &t) {
            if (t == QLatin1String("ready"))
                ready();
        });
        view->load(QUrl(base + QStringLiteral("/bench/movies-anchor.html") + query));
    } else {
        const QString folder =
            findRuffleFolder().isEmpty() ? QStringLiteral(VT_RUFFLE_DIR) : findRuffleFolder();
        const auto factory = moviePanelFactory(folder);
        auto *remaining = new int(int(std::size(places)));
        for (const Place &p : places) {
            MovieSettings s;
            s.Movie = base + QStringLiteral("/flashmovs/") + QLatin1String(p.movie);
            s.Play = p.play;
            s.Scale = QLatin1String(p.scale);
            MoviePanel *panel = factory(s, &window);
            panel->setGeometry(p.left, p.top, p.width, p.height);
            auto *ruffle = qobject_cast<RufflePanel *>(panel);
            if (!ruffle) {
                std::fprintf(stderr, "Ruffle's files are missing\n");
                return 1;
            }
            QObject::connect(ruffle, &RufflePanel::movieShown, [remaining, ready] {
                if (--*remaining == 0)
                    ready();
            });
        }
    }
    window.show();
    return app.exec();
}
