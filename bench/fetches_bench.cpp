// The time startup spends on the seven remote texts, against publishers whose
// every reply is 50 ms late (a round trip to a distant server), side by side
// in one run: over HTTPS with HTTP/2 and over plain HTTP/1.1 (six connections
// at once, then the seventh), and for comparison over HTTPS from a server
// without HTTP/2.
//
//   vt-fetches-bench [--runs N] [--delay MS]
//
// Each run builds a window with quiet platform doubles, points it at one
// publisher and times Form_Load (the fetches are nearly all of it). The runs
// alternate between the publishers, and the TLS handshake alone is measured
// between them. Starts its own publishers (tests/support/nodepublisher.js,
// with a certificate made on the spot) and needs nothing else.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "app/vtpro3.h"
#include "nodepublisher.h"
#include "platform/platform.h"

namespace {

// A browser that goes nowhere: startup only hands it its first address.
class QuietBrowser : public WebBrowser {
public:
    using WebBrowser::WebBrowser;
    bool Navigate(const QString &) override { return true; }
    bool GoBack() override { return false; }
    bool GoForward() override { return false; }
    void Refresh() override {}
    void Stop() override {}
    QString LocationURL() const override { return {}; }
    void setSilent(bool s) override { m_silent = s; }
    bool silent() const override { return m_silent; }

private:
    bool m_silent = false;
};

// Counts the boxes instead of showing them: a run that fails is no figure.
class CountingBoxes : public MessageBoxes {
public:
    int shown = 0;
    Answer show(QWidget *, const QString &, const QString &, Buttons, Icon, bool) override {
        ++shown;
        return Answer::Ok;
    }
};

struct Stats {
    double median = 0, low = 0, high = 0;
};

Stats statsOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    Stats s;
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = v.front();
    s.high = v.back();
    return s;
}

class Bench {
public:
    explicit Bench(const QString &folder) : m_store(folder + QStringLiteral("/registry.ini")) {
        m_programFolder = QDir::toNativeSeparators(folder + QStringLiteral("/program"));
    }

    // Milliseconds Form_Load took against `publisher`; negative when startup
    // reported a failure.
    double formLoad(const NodePublisher &publisher) {
        m_store.saveSetting(m_programFolder + QStringLiteral("\\RegistrySettings"), QStringLiteral("Config"),
                            QStringLiteral("PublisherUrl"), publisher.baseUrl());
        // A fresh fetcher per run: startup happens once per program start, so
        // its connection (and TLS handshake) is part of the figure. Its helper
        // starts before the window is made, as main() starts it, so that it
        // has loaded by the time Form_Load hands it the batch.
        Inet inet;
        inet.prepare();
        if (!publisher.caFile().isEmpty())
            inet.trustOnly(publisher.caFile());
        CountingBoxes boxes;
        Keystroke keystroke;
        Platform p;
        p.newBrowser = [](QWidget *parent) -> WebBrowser * { return new QuietBrowser(parent); };
        p.newMoviePanel = [](const MovieSettings &s, QWidget *parent) { return new MoviePanel(s, parent); };
        p.store = &m_store;
        p.inet = &inet;
        p.boxes = &boxes;
        p.keystroke = &keystroke;
        p.programFolder = m_programFolder;
        auto window = std::make_unique<VTPro3>(p);

        QElapsedTimer clock;
        clock.start();
        window->Form_Load();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        return boxes.shown ? -1 : ms;
    }

private:
    SettingsStore m_store;
    QString m_programFolder;
};

// Milliseconds from starting a connection to the end of its TLS handshake.
double handshake(const NodePublisher &publisher) {
    CURL *curl = curl_easy_init();
    if (!curl)
        return -1;
    const QByteArray url = (publisher.baseUrl() + QStringLiteral("/")).toUtf8();
    const QByteArray ca = publisher.caFile().toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_off_t us = 0;
    curl_easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &us);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK ? double(us) / 1000 : -1;
}

void printStats(const char *what, const Stats &s, int runs) {
    std::printf("fetches %s: median %.1f ms, spread %.1f-%.1f ms over %d runs\n", what, s.median, s.low,
                s.high, runs);
}

}  // namespace

int main(int argc, char *argv[]) {
    // No window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 15;
    int delay = 50;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--runs" && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == u"--delay" && i + 1 < args.size())
            delay = std::max(0, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: vt-fetches-bench [--runs N] [--delay MS]\n");
            return 2;
        }
    }

    QTemporaryDir folder;
    const QStringList late{QStringLiteral("--delay"), QString::number(delay)};
    NodePublisher h2(NodePublisher::Protocol::Http2, late);
    NodePublisher h1(NodePublisher::Protocol::Http1, late);
    NodePublisher tls1(NodePublisher::Protocol::Https1, late);
    if (!folder.isValid() || !h2.start(1800) || !h1.start(1800) || !tls1.start(1800)) {
        std::fprintf(stderr,
                     "vt-fetches-bench: the publishers did not start (node and openssl are needed)\n");
        return 1;
    }
    Bench bench(folder.path());

    // One run of each, unmeasured: the first window and the first TLS set-up
    // pay for loading what every later one finds ready.
    bench.formLoad(h2);
    bench.formLoad(h1);
    handshake(h2);

    // The sides of one run, measured in turn.
    struct Side {
        const char *name;
        std::function<double()> measure;
        std::vector<double> ms;
    };
    Side sides[] = {
        {"https program", [&] { return bench.formLoad(h2); }, {}},
        {"http program", [&] { return bench.formLoad(h1); }, {}},
        {"handshake", [&] { return handshake(h2); }, {}},
        {"https-without-http2 program", [&] { return bench.formLoad(tls1); }, {}},
    };
    constexpr int kSides = int(std::size(sides));
    for (int r = 0; r < runs; ++r) {
        // The order turns each run, so no side always goes first.
        for (int k = 0; k < kSides; ++k) {
            Side &side = sides[(r + k) % kSides];
            const double ms = side.measure();
            if (ms < 0) {
                std::fprintf(stderr, "vt-fetches-bench: a %s run failed\n", side.name);
                return 1;
            }
            side.ms.push_back(ms);
        }
    }

    const Stats hs = statsOf(sides[0].ms), hp = statsOf(sides[1].ms), s = statsOf(sides[2].ms);
    for (const Side &side : sides)
        printStats(side.name, statsOf(side.ms), runs);
    // The targets: over HTTP/2 all seven in about one round trip after the
    // handshake; over HTTP/1.1, on six connections, two round trips (ratio at
    // most 1.1).
    const double httpsBaseline = 1.5 * delay + s.median;
    const double httpBaseline = 2.0 * delay;
    std::printf("fetches https: program %.1f ms, baseline %.1f ms, ratio %.2f\n", hs.median, httpsBaseline,
                hs.median / httpsBaseline);
    std::printf("fetches http: program %.1f ms, baseline %.1f ms, ratio %.2f\n", hp.median, httpBaseline,
                httpBaseline > 0 ? hp.median / httpBaseline : 0.0);
    return 0;
}
