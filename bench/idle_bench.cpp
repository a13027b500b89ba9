// What the program costs while it sits open: the proportional set size of its
// whole process tree 20 s after start, and its processor use from 10 s to 20 s,
// with the tool view off and on, next to the movie anchor (one page holding
// the same movies' players); then its processor use while minimised, over
// 65 s for the program, so that two ticks of its movie rotation (every 30 s
// from the window's start) fall in it, and the time from restoring it until
// the movie that came meanwhile is on screen (for the anchor: its own movie
// again). Runs of the program and of the anchor alternate; each figure is the
// median.
//   vt-idle-bench            the program against the anchor
//   vt-idle-bench PROGRAM    another build of the program, set up with the
//                            vt-config beside it
//   vt-idle-bench movies     the five movie panels alone against the anchor
// Needs an X server with a window manager and xdotool.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "benchlib.h"
#include "demomovies.h"
#include "site.h"
#include "xwatch.h"

using namespace bench;

namespace {

struct Cost {
    double pssMb = NAN, cpu = NAN, minimisedCpu = NAN, restoreMs = NAN;
};

struct Side {
    std::vector<std::string> argv;
    bool program = false;     // the real program: ready when its page has loaded
    bool toolViewOn = false;  // F8 once it is ready
    int minimisedSeconds = 5;
};

// Minimised at about 20 s, measured from 22 s to 87 s: the rotation's ticks
// at 30 s and 60 s fall in it.
constexpr int kRotationMinimisedSeconds = 65;

bool hasReadyLine(const std::string &log) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("ready", 0) == 0)
            return true;
    return false;
}

void xdotool(const std::string &args) {
    const std::string command = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "vt-idle-bench: %s failed\n", command.c_str());
}

// The rotating movies, each one colour: which of them covers most of the
// window, and how many pixels it covers.
struct Showing {
    int movie = -1;
    size_t pixels = 0;
};

Showing showing(const std::vector<unsigned> &pixels) {
    Showing best;
    for (int i = 0; i < int(std::size(demomovies::mspaceColour)); ++i) {
        const swf::Rgb c = demomovies::mspaceColour[i];
        const unsigned rgb = unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b);
        const size_t n = size_t(std::count(pixels.begin(), pixels.end(), rgb));
        if (n > best.pixels)
            best = {i, n};
    }
    return best;
}

// Restores the minimised window and waits until a rotating movie covers most
// of what the one before minimising did: another movie for the program (a
// rotation tick fell in the minimised time), the same one for the anchor.
double restoreMs(XWatch &x, const std::string &window, const Showing &before, bool newMovie) {
    if (before.movie < 0)
        return NAN;
    const Clock::time_point t0 = Clock::now();
    xdotool("windowactivate --sync " + window);
    while (msSince(t0, Clock::now()) < 5000) {
        const Showing now = showing(x.pixels(x.window()));
        if (now.movie >= 0 && (now.movie != before.movie) == newMovie && now.pixels * 10 >= before.pixels * 6)
            return msSince(t0, Clock::now());
        x.pump(std::chrono::milliseconds(5));
    }
    return NAN;
}

void sleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t);
}

// Processor use of the tree over [from, to], in percent of one processor.
double cpuPercent(pid_t root, Clock::time_point from, Clock::time_point to) {
    sleepUntil(from);
    const std::vector<pid_t> tree = processTree(root);
    const double c0 = cpuSeconds(tree);
    const Clock::time_point t0 = Clock::now();
    sleepUntil(to);
    const double c1 = cpuSeconds(tree);
    return 100.0 * (c1 - c0) / (msSince(t0, Clock::now()) / 1000.0);
}

Cost measure(XWatch &x, Site &site, const Side &side, const std::string &log) {
    std::filesystem::remove(log);
    site.resetBeacon();
    x.reset();
    Child c = launch(side.argv, {}, log);
    const auto deadline = c.started + std::chrono::seconds(60);
    auto ready = [&] { return x.visible && (side.program ? bool(site.beacon()) : hasReadyLine(log)); };
    while (Clock::now() < deadline && !ready())
        x.pump(std::chrono::milliseconds(20));
    Cost cost;
    if (!ready()) {
        std::fprintf(stderr, "vt-idle-bench: %s never became ready\n", side.argv.front().c_str());
        stop(c);
        return cost;
    }
    const std::string window = std::to_string(x.window());
    if (side.toolViewOn)
        xdotool("windowactivate --sync " + window + " key F8");
    cost.cpu = cpuPercent(c.pid, c.started + std::chrono::seconds(10), c.started + std::chrono::seconds(20));
    cost.pssMb = double(pssKb(processTree(c.pid))) / 1024.0;
    // Minimised, nobody sees a movie.
    const Showing before = showing(x.pixels(x.window()));
    xdotool("windowminimize " + window);
    const Clock::time_point now = Clock::now();
    cost.minimisedCpu = cpuPercent(c.pid, now + std::chrono::seconds(2),
                                   now + std::chrono::seconds(2 + side.minimisedSeconds));
    cost.restoreMs = restoreMs(x, window, before, side.program);
    stop(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return cost;
}

struct Series {
    std::vector<double> pss, cpu, minimised, restore;
    void add(const Cost &c) {
        pss.push_back(c.pssMb);
        cpu.push_back(c.cpu);
        minimised.push_back(c.minimisedCpu);
        restore.push_back(c.restoreMs);
    }
};

// Keeps the runs where both sides measured.
void addPair(Series &program, Series &baseline, const Cost &p, const Cost &b) {
    if (std::isfinite(p.pssMb) && std::isfinite(b.pssMb)) {
        program.add(p);
        baseline.add(b);
    }
}

void print(const std::string &name, const std::string &against, const Series &p, const Series &b,
           int minimisedSeconds) {
    printFigure(name + " memory" + against, p.pss, b.pss, "MB");
    printFigure(name + " cpu" + against, p.cpu, b.cpu, "%", 1);
    printFigure(name + " minimised cpu over " + std::to_string(minimisedSeconds) + " s" + against,
                p.minimised, b.minimised, "%", 2);
    if (std::any_of(p.restore.begin(), p.restore.end(), [](double v) { return std::isfinite(v); }))
        printFigure(name + " restored to a movie on screen (program: the new one; anchor: its own)" + against,
                    p.restore, b.restore, "ms");
}

}  // namespace

int main(int argc, char **argv) {
    const bool movies = argc > 1 && std::string(argv[1]) == "movies";
    XWatch x;
    if (!x.ok()) {
        std::fprintf(stderr, "vt-idle-bench: needs an X server with the DAMAGE extension\n");
        return 1;
    }
    Site site;
    const std::string exe = argc > 1 && !movies ? argv[1] : VT_PROGRAM;
    const std::string config =
        argc > 1 && !movies ? exe.substr(0, exe.rfind('/') + 1) + "vt-config" : VT_CONFIG_TOOL;
    if (!runToEnd({config, "set", "Config", "PublisherUrl", site.base()}) ||
        !runToEnd({config, "set", "Config", "HomeUrl", site.homeUrl()})) {
        std::fprintf(stderr, "vt-idle-bench: %s failed\n", config.c_str());
        return 1;
    }
    const std::string log =
        (std::filesystem::temp_directory_path() / ("vt-idle-bench-" + std::to_string(getpid()) + ".log"))
            .string();
    Side anchorAll{{VT_MOVIES_BENCH, "anchor", site.base()}};
    Side anchorFour{{VT_MOVIES_BENCH, "anchor", site.base(), "?hide=swfTwo"}};
    const int n = rounds(3);

    if (movies) {
        const Side panels{{VT_MOVIES_BENCH, "panels", site.base()}};
        Series p, b;
        for (int i = 0; i < n; ++i) {
            const bool first = i % 2 == 0;
            const Cost c1 = measure(x, site, first ? panels : anchorAll, log);
            const Cost c2 = measure(x, site, first ? anchorAll : panels, log);
            addPair(p, b, first ? c1 : c2, first ? c2 : c1);
        }
        print("movies panels", " (five panels against one page of five players)", p, b,
              panels.minimisedSeconds);
    } else {
        const Side off{{exe}, true, false, kRotationMinimisedSeconds};
        const Side on{{exe}, true, true, kRotationMinimisedSeconds};
        anchorAll.minimisedSeconds = anchorFour.minimisedSeconds = kRotationMinimisedSeconds;
        Series pOff, bOff, pOn, bOn;
        for (int i = 0; i < n; ++i) {
            const bool first = i % 2 == 0;
            Cost po, bo, pn, bn;
            if (first) {
                po = measure(x, site, off, log);
                bo = measure(x, site, anchorFour, log);
                pn = measure(x, site, on, log);
                bn = measure(x, site, anchorAll, log);
            } else {
                bo = measure(x, site, anchorFour, log);
                po = measure(x, site, off, log);
                bn = measure(x, site, anchorAll, log);
                pn = measure(x, site, on, log);
            }
            addPair(pOff, bOff, po, bo);
            addPair(pOn, bOn, pn, bn);
        }
        print("idle", ", tool view off (anchor: four movies)", pOff, bOff, kRotationMinimisedSeconds);
        print("idle", ", tool view on (anchor: five movies)", pOn, bOn, kRotationMinimisedSeconds);
    }
    std::filesystem::remove(log);
    return 0;
}
