// Startup, measured from outside the program as a person sees it: from exec
// to the window on screen, to its first drawing, and to the start page loaded,
// on all processors and on two (as on a small machine); and from exec to the
// program's splash drawn on the screen, next to the bare window's "visible". The baseline is the
// bare one-view window loading the same start page from the same server.
// Runs of the program and of the baseline alternate; each figure is the median
// of the runs.
//   vt-startup-bench [PROGRAM]   (needs an X server with a window manager);
//                                PROGRAM: another build of the program, set up
//                                with the vt-config beside it
#include <cmath>
#include <cstdio>
#include <thread>

#include "benchlib.h"
#include "site.h"
#include "xwatch.h"

using namespace bench;

namespace {

struct Times {
    double visible = NAN, painted = NAN, loaded = NAN, splash = NAN;
};

Times runOnce(XWatch &x, Site &site, const std::vector<std::string> &argv, const std::vector<int> &cpus) {
    site.resetBeacon();
    x.reset();
    Child c = launch(argv, cpus);
    const auto deadline = c.started + std::chrono::seconds(30);
    while (Clock::now() < deadline && !(x.visible && x.painted && site.beacon()))
        x.pump(std::chrono::milliseconds(2));
    Times t;
    if (x.visible)
        t.visible = msSince(c.started, *x.visible);
    if (x.painted)
        t.painted = msSince(c.started, *x.painted);
    if (auto b = site.beacon())
        t.loaded = msSince(c.started, *b);
    if (x.splashVisible)
        t.splash = msSince(c.started, *x.splashVisible);
    stop(c);
    // Let the engine's processes go before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return t;
}

struct Series {
    std::vector<double> visible, painted, loaded, splash;
};

void add(Series &program, Series &baseline, const Times &p, const Times &b) {
    auto pair = [](std::vector<double> &pv, std::vector<double> &bv, double pt, double bt) {
        if (std::isfinite(pt) && std::isfinite(bt)) {
            pv.push_back(pt);
            bv.push_back(bt);
        }
    };
    pair(program.visible, baseline.visible, p.visible, b.visible);
    pair(program.painted, baseline.painted, p.painted, b.painted);
    pair(program.loaded, baseline.loaded, p.loaded, b.loaded);
    // The bare window has no splash: what the person sees first of it is the window.
    pair(program.splash, baseline.splash, p.splash, b.visible);
}

}  // namespace

int main(int argc, char **argv) {
    XWatch x;
    if (!x.ok()) {
        std::fprintf(stderr, "vt-startup-bench: needs an X server with the DAMAGE extension\n");
        return 1;
    }
    Site site;
    const std::string exe = argc > 1 ? argv[1] : VT_PROGRAM;
    const std::string config = argc > 1 ? exe.substr(0, exe.rfind('/') + 1) + "vt-config" : VT_CONFIG_TOOL;
    // The program's settings point at this server (the benchmark's private config folder).
    if (!runToEnd({config, "set", "Config", "PublisherUrl", site.base()}) ||
        !runToEnd({config, "set", "Config", "HomeUrl", site.homeUrl()})) {
        std::fprintf(stderr, "vt-startup-bench: %s failed\n", config.c_str());
        return 1;
    }
    const std::vector<std::string> program{exe};
    const std::vector<std::string> bare{VT_BARE_VIEW, site.homeUrl()};
    const std::vector<int> all, two{0, 1};

    // Warm the disk caches and the engine's caches for both; both must show
    // every moment measured.
    for (const auto *argv : {&program, &bare}) {
        const Times t = runOnce(x, site, *argv, all);
        if (!std::isfinite(t.visible) || !std::isfinite(t.painted) || !std::isfinite(t.loaded)) {
            std::fprintf(stderr, "vt-startup-bench: %s showed no window or loaded no page\n",
                         argv->front().c_str());
            return 1;
        }
        if (argv == &program && !std::isfinite(t.splash)) {
            std::fprintf(stderr, "vt-startup-bench: %s showed no splash\n", argv->front().c_str());
            return 1;
        }
    }

    Series p[2], b[2];
    const int n = rounds(11);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 2; ++c) {
            const std::vector<int> &cpus = c == 0 ? all : two;
            Times tp, tb;
            if (i % 2 == 0) {
                tp = runOnce(x, site, program, cpus);
                tb = runOnce(x, site, bare, cpus);
            } else {
                tb = runOnce(x, site, bare, cpus);
                tp = runOnce(x, site, program, cpus);
            }
            add(p[c], b[c], tp, tb);
        }
    }
    for (int c = 0; c < 2; ++c) {
        const std::string on = c == 0 ? "" : " (2 CPUs)";
        printFigure("startup splash visible" + on, p[c].splash, b[c].splash, "ms");
        printFigure("startup visible" + on, p[c].visible, b[c].visible, "ms");
        printFigure("startup first paint" + on, p[c].painted, b[c].painted, "ms");
        printFigure("startup page loaded" + on, p[c].loaded, b[c].loaded, "ms");
    }
    return 0;
}
