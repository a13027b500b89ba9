#pragma once
// The benchmarks' publisher and network on 127.0.0.1: the seven texts, the
// small browser's page, the movies, Ruffle's files and the movie anchor page,
// and a start page that behaves like a social network's home page (a style
// sheet, a script, pictures and a few dozen member links). When the start
// page has loaded it calls /beacon/loaded, whose arrival is the moment the
// benchmarks take as "page loaded".
#include <memory>
#include <optional>
#include <string>

#include "benchlib.h"

namespace bench {

class Site {
public:
    Site();
    ~Site();
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    int port() const;
    std::string base() const;  // http://127.0.0.1:PORT
    std::string homeUrl() const { return base() + "/site/home.html"; }

    // The first beacon since the last reset.
    void resetBeacon();
    std::optional<Clock::time_point> beacon() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace bench
