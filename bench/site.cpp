#include "site.h"

#include <httplib.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace bench {

namespace {

const char *const css = R"css(
body { font-family: sans-serif; margin: 0; color: #222; background: #f3f5fa; }
header { background: #2a3f8f; color: #fff; padding: 10px 16px; display: flex; align-items: center; }
header img { width: 40px; height: 40px; margin-right: 12px; }
nav a { color: #fff; margin-right: 14px; }
main { display: grid; grid-template-columns: repeat(4, 220px); gap: 10px; padding: 16px; }
.card { background: #fff; border: 1px solid #cdd3e4; padding: 8px; display: flex; }
.card img { width: 48px; height: 48px; margin-right: 8px; border-radius: 4px; }
.card a { color: #1d4fbf; }
footer { padding: 16px; color: #667; }
)css";

// Calls the beacon once the page and everything on it has loaded.
const char *const script = R"js(
"use strict";
document.addEventListener("DOMContentLoaded", () => {
    const counter = document.getElementById("online");
    if (counter) counter.textContent = String(document.querySelectorAll(".card").length);
});
window.addEventListener("load", () => {
    fetch("/beacon/loaded?t=" + Date.now(), { cache: "no-store" }).catch(() => {});
});
)js";

// The number alone decides the colour, so a picture is the same on each request. The hue moves by
// 47 degrees and wraps at 360: 1 gives 47, 8 gives 376 - 360 = 16.
std::string picture(int n) {
    const int hue = (n * 47) % 360;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">"
      << "<rect width=\"48\" height=\"48\" fill=\"hsl(" << hue << ",60%,70%)\"/>"
      << "<circle cx=\"24\" cy=\"18\" r=\"9\" fill=\"#fff\"/>"
      << "<rect x=\"10\" y=\"30\" width=\"28\" height=\"14\" rx=\"7\" fill=\"#fff\"/></svg>";
    return s.str();
}

std::string homePage(const std::string &base) {
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Home</title>"
      << "<link rel=\"stylesheet\" href=\"/site/site.css\"><script src=\"/site/site.js\"></script></head>\n"
      << "<body><header><img src=\"/site/pic/0.svg\" alt=\"\"><nav>"
      << "<a href=\"/site/home.html\">Home</a><a href=\"/site/search.html\">Search</a>"
      << "<a href=\"/site/home.html?mail\">Mail</a></nav></header>\n<main>\n";
    // Member 1 gets ID 100007, member 40 gets 100280. The picture numbers cycle through 1 to 12
    // (member 11 has 12.svg, member 12 has 1.svg), so the cards share twelve pictures.
    for (int i = 1; i <= 40; ++i) {
        const int id = 100000 + i * 7;
        s << "<div class=\"card\"><img src=\"/site/pic/" << (i % 12) + 1 << ".svg\" alt=\"\"><div>"
          << "<a href=\"" << base << "/site/profile?friendid=" << id << "\">Member " << i << "</a>"
          << "<p>Online now</p></div></div>\n";
    }
    s << "</main><footer><span id=\"online\"></span> members online</footer></body></html>\n";
    return s.str();
}

// A file that can't be opened and an empty file both give an empty string; only ok tells them
// apart.
std::string readFile(const std::string &path, bool *ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = in.is_open();
    std::ostringstream body;
    body << in.rdbuf();
    return body.str();
}

// The endings are compared with case. The size test comes first because the subtraction would wrap
// around for a name shorter than the ending.
std::string typeOf(const std::string &name, const char *fallback) {
    auto ends = [&name](const char *s) {
        const std::string e(s);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    // Browsers compile WebAssembly while it streams in only if it arrives with this type.
    if (ends(".wasm"))
        return "application/wasm";
    if (ends(".js"))
        return "text/javascript";
    if (ends(".html"))
        return "text/html";
    return fallback;
}

}  // namespace

struct Site::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards beacon alone; mutable so that the const beacon() can lock it.
    mutable std::mutex mutex;
    std::optional<Clock::time_point> beacon;
    std::map<std::string, std::string> texts;
};

Site::Site() : d(std::make_unique<Impl>()) {
    httplib::Server &server = d->server;
    // Small replies go out at once instead of waiting for earlier data to be acknowledged, a delay
    // that would count as loading time.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    // The system picks a free port. base() gives a usable address only after this line.
    d->port = server.bind_to_any_port("127.0.0.1");
    const std::string b = base();
    d->texts = {
        {"vttxtadd.txt", b + "/site/addfriend?friendID="},
        {"vttxtcmt.txt", b + "/site/comment?friendID="},
        {"vttxtmsg.txt", b + "/site/message?friendID="},
        {"vttxthom.txt", b + "/site/home.html"},
        {"frid.txt", "friendid="},
        {"nmbro2.txt", "8"},
        {"VTTXTgoogle.txt", b + "/site/search.html"},
    };

    server.Get(R"(/texts/([A-Za-z0-9_.-]+))", [this](const httplib::Request &req, httplib::Response &res) {
        auto it = d->texts.find(req.matches[1]);
        if (it == d->texts.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "text/plain; charset=utf-8");
    });
    // The handlers run long after this constructor has returned, so they hold their own copy of
    // dir. The type is kept as a bare pointer, so pass a string literal or something else that
    // lives as long as the server.
    auto folder = [&server](const char *prefix, const std::string &dir, const char *type) {
        server.Get(std::string(prefix) + R"(([A-Za-z0-9_.-]+))",
                   [dir, type](const httplib::Request &req, httplib::Response &res) {
                       const std::string name = req.matches[1];
                       bool ok = false;
                       const std::string body = readFile(dir + "/" + name, &ok);
                       if (!ok) {
                           res.status = 404;
                           return;
                       }
                       res.set_content(body, typeOf(name, type).c_str());
                   });
    };
    folder("/flashmovs/", VT_DEMO_MOVIES_DIR, "application/x-shockwave-flash");
    folder("/ruffle/", VT_RUFFLE_DIR, "application/octet-stream");
    folder("/bench/", VT_BENCH_DIR, "text/html");

    server.Get("/msqzt.htm", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tips</title></head>"
            "<body><p>Tips for your profile.</p></body></html>",
            "text/html");
    });
    // The query is not part of the matched path, so home.html?mail gets this page too.
    server.Get("/site/home.html", [b](const httplib::Request &, httplib::Response &res) {
        res.set_content(homePage(b), "text/html");
    });
    server.Get("/site/site.css",
               [](const httplib::Request &, httplib::Response &res) { res.set_content(css, "text/css"); });
    server.Get("/site/site.js", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(script, "text/javascript");
    });
    server.Get(R"(/site/pic/(\d+)\.svg)", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(picture(std::stoi(req.matches[1])), "image/svg+xml");
    });
    // Stands in for the profile, search, comment and similar pages, with the path as title. The
    // pattern also matches /site/home.html, and the first registered match answers, so this must
    // stay below the start page's handler.
    server.Get(R"(/site/[a-z]+(\.html)?)", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + req.path +
                            "</title></head><body><p>" + req.path + "</p></body></html>",
                        "text/html");
    });
    server.Get("/beacon/loaded", [this](const httplib::Request &, httplib::Response &res) {
        {
            // Only the first call after a reset sets the time; a reload or a second view does not
            // move it.
            std::lock_guard lock(d->mutex);
            if (!d->beacon)
                d->beacon = Clock::now();
        }
        res.status = 204;
    });
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Callers may send requests as soon as the constructor returns.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop() makes the listening call return, which ends the thread. The join must come before Impl is
// destroyed: the thread still uses it, and destroying a joinable std::thread ends the process.
Site::~Site() {
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

int Site::port() const {
    return d->port;
}

std::string Site::base() const {
    return "http://127.0.0.1:" + std::to_string(d->port);
}

// Call this before each measured start, or the previous program's page load is taken for the new
// one's.
void Site::resetBeacon() {
    std::lock_guard lock(d->mutex);
    d->beacon.reset();
}

std::optional<Clock::time_point> Site::beacon() const {
    std::lock_guard lock(d->mutex);
    return d->beacon;
}

}  // namespace bench
