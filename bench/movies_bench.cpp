// The movie panels' cost, measured by bench/run against its anchor.
//   vt-movies-bench serve            serves /flashmovs/, /ruffle/ and /bench/ on
//                                    127.0.0.1, prints "port N", stops on stdin EOF
//   vt-movies-bench anchor BASEURL   one view, one page, five Ruffle players
//   vt-movies-bench panels BASEURL   five movie panels where the window has them
// The two views print "ready" once all five movies are on screen.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <httplib.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "movies/moviefactory.h"
#include "movies/rufflepanel.h"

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

std::string readFile(const QString &path, bool *ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    const QByteArray data = *ok ? f.readAll() : QByteArray();
    return std::string(data.constData(), size_t(data.size()));
}

int serve() {
    httplib::Server server;
    auto folder = [&server](const char *prefix, const QString &dir, const char *type) {
        server.Get(std::string(prefix) + R"(([A-Za-z0-9_.-]+))",
                   [dir, type](const httplib::Request &req, httplib::Response &res) {
                       const QString name = QString::fromStdString(req.matches[1]);
                       bool ok = false;
                       const std::string body = readFile(dir + QLatin1Char('/') + name, &ok);
                       if (!ok) {
                           res.status = 404;
                           return;
                       }
                       std::string t = type;
                       if (name.endsWith(QLatin1String(".wasm")))
                           t = "application/wasm";
                       else if (name.endsWith(QLatin1String(".js")))
                           t = "text/javascript";
                       else if (name.endsWith(QLatin1String(".html")))
                           t = "text/html";
                       res.set_content(body, t.c_str());
                   });
    };
    folder("/flashmovs/", QStringLiteral(VT_DEMO_MOVIES_DIR), "application/x-shockwave-flash");
    folder("/ruffle/", QStringLiteral(VT_RUFFLE_DIR), "application/octet-stream");
    folder("/bench/", QStringLiteral(VT_BENCH_DIR), "text/html");
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return 1;
    std::printf("port %d\n", port);
    std::fflush(stdout);
    std::thread stopper([&server] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        server.stop();
    });
    server.listen_after_bind();
    stopper.join();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve")
        return serve();
    if ((mode != "anchor" && mode != "panels") || argc < 3) {
        std::fprintf(stderr, "usage: %s serve | anchor BASEURL | panels BASEURL\n", argv[0]);
        return 2;
    }
    prepareMovieEngine();
    QApplication app(argc, argv);
    const QString base = QString::fromLocal8Bit(argv[2]);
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
        view->load(QUrl(base + QStringLiteral("/bench/movies-anchor.html")));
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
