// vt-demo-server: the demo publisher (remote texts, start page, movies) and a
// small demo social network on 127.0.0.1, with fault modes and admin
// endpoints for tests. It stops by itself after its lifetime.
//
//   vt-demo-server [--port N] [--lifetime SECONDS] [--movies DIR]
//                  [--text NAME=BODY]... [--fault PATH=MODE]...
//
// Prints "LISTENING <port>" on stdout once it accepts connections, and
// nothing else there.

#include "site.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::set<std::string> faultModes{
    "status500", "status404",    "hang",         "slow",        "huge",    "huge10m", "drop",  "dropmidbody",
    "notnumber", "redirectloop", "redirectfile", "redirectftp", "badutf8", "nul",     "popups"};

// A fault mode, "delay:MS": the ordinary answer MS milliseconds late, or
// "movie:NAME": the movie NAME of the movies folder in place of the path's own.
bool isFaultMode(const std::string &mode) {
    if (faultModes.count(mode))
        return true;
    if (mode.rfind("movie:", 0) == 0)
        return mode.size() > 6 && mode.size() < 200;
    const std::string prefix = "delay:";
    if (mode.rfind(prefix, 0) != 0 || mode.size() == prefix.size() || mode.size() > prefix.size() + 7)
        return false;
    return mode.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

constexpr size_t hugeBodySize = 1024 * 1024;
constexpr size_t huge10mBodySize = 10 * 1024 * 1024;
const char *const textType = "text/plain; charset=utf-8";

struct Options {
    int port = 0;
    int lifetime = 900;
    std::string moviesDir;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::string>> faults;
};

// Everything the handlers share; worker threads run handlers concurrently.
struct State {
    std::mutex mutex;
    std::string base;
    std::string moviesDir;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> faults;
    std::vector<std::string> actions;
    std::vector<std::string> requests;
    std::set<std::string> textConnections;
};

State state;

[[noreturn]] void usage(const std::string &problem) {
    std::cerr
        << "vt-demo-server: " << problem << "\n"
        << "usage: vt-demo-server [--port N] [--lifetime SECONDS] [--movies DIR]\n"
           "                      [--text NAME=BODY]... [--fault PATH=MODE]...\n"
           "fault modes: status500 status404 hang slow huge huge10m drop dropmidbody notnumber\n"
           "             redirectloop redirectfile redirectftp badutf8 nul popups delay:MS movie:NAME\n";
    std::exit(2);
}

int toInt(const std::string &text, const char *option) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (const std::exception &) {
    }
    usage(std::string("bad number for ") + option + ": " + text);
}

// "\n", "\r", "\t" and "\\" in a --text body stand for the characters.
std::string unescape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            switch (text[i + 1]) {
                case 'n':
                    out += '\n';
                    ++i;
                    continue;
                case 'r':
                    out += '\r';
                    ++i;
                    continue;
                case 't':
                    out += '\t';
                    ++i;
                    continue;
                case '\\':
                    out += '\\';
                    ++i;
                    continue;
                default:
                    break;
            }
        }
        out += text[i];
    }
    return out;
}

Options parseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--port") {
            o.port = toInt(value(), "--port");
            if (o.port > 65535)
                usage("port out of range");
        } else if (arg == "--lifetime") {
            o.lifetime = toInt(value(), "--lifetime");
        } else if (arg == "--movies") {
            o.moviesDir = value();
        } else if (arg == "--text") {
            const std::string v = value();
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                usage("--text needs NAME=BODY");
            o.texts.emplace_back(v.substr(0, eq), unescape(v.substr(eq + 1)));
        } else if (arg == "--fault") {
            const std::string v = value();
            const auto eq = v.rfind('=');
            if (eq == std::string::npos || eq == 0)
                usage("--fault needs PATH=MODE");
            const std::string mode = v.substr(eq + 1);
            if (!isFaultMode(mode))
                usage("unknown fault mode: " + mode);
            o.faults.emplace_back(v.substr(0, eq), mode);
        } else {
            usage("unknown argument: " + arg);
        }
    }
    return o;
}

void defaultTexts(const std::string &base) {
    state.texts = {
        {"vttxtadd.txt", base + "/net/addfriend?friendID="},
        {"vttxtcmt.txt", base + "/net/comment?friendID="},
        {"vttxtmsg.txt", base + "/net/message?friendID="},
        {"vttxthom.txt", base + "/net/home"},
        {"frid.txt", "friendid="},
        // The ID starts at the marker's 1-based position + offset + 1: with
        // the marker's length minus one it starts right after the marker.
        {"nmbro2.txt", "8"},
        {"VTTXTgoogle.txt", base + "/net/search"},
    };
}

std::string joinLines(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &line : lines)
        out += line + "\n";
    return out;
}

demo::Page errorPage(int status, const std::string &reason) {
    const std::string title = std::to_string(status) + " " + reason;
    return {status, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                "</title></head><body><h1>" + title + "</h1></body></html>\n"};
}

demo::Page movie(const std::string &name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
        return errorPage(400, "Bad Request");
    std::string dir;
    {
        std::lock_guard lock(state.mutex);
        dir = state.moviesDir;
    }
    if (dir.empty())
        return errorPage(404, "Not Found");
    const std::filesystem::path file = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return errorPage(404, "Not Found");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in)
        return errorPage(404, "Not Found");
    return {200, "application/x-shockwave-flash", body.str()};
}

// The ordinary answer for a path, without faults; a cookie the page sets goes
// into the response.
demo::Page serve(const httplib::Request &req, httplib::Response &res) {
    const std::string &path = req.path;
    if (path.rfind("/texts/", 0) == 0) {
        std::lock_guard lock(state.mutex);
        auto it = state.texts.find(path.substr(7));
        if (it == state.texts.end())
            return errorPage(404, "Not Found");
        return {200, textType, it->second};
    }
    if (path.rfind("/flashmovs/", 0) == 0)
        return movie(path.substr(11));

    std::string base;
    {
        std::lock_guard lock(state.mutex);
        base = state.base;
    }
    std::string action;
    std::vector<std::string> setCookies;
    auto page = demo::renderBrowserTestPage(base, req.method, path, req.params,
                                            req.get_header_value("Cookie"), &setCookies, &action);
    for (const std::string &c : setCookies)
        res.set_header("Set-Cookie", c);
    if (!page)
        page = demo::renderSite(base, path, req.params, &action);
    if (!page)
        return errorPage(404, "Not Found");
    if (!action.empty()) {
        std::lock_guard lock(state.mutex);
        state.actions.push_back(action);
    }
    return *page;
}

// Finds this process's socket for the request's connection and shuts it down,
// so the client sees the connection close without a single byte of reply.
void dropConnection(const httplib::Request &req) {
    const long maxFd = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < maxFd && fd < 65536; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != req.local_port)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0 ||
            ntohs(peer.sin_port) != req.remote_port)
            continue;
        char addr[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, addr, sizeof addr);
        if (req.remote_addr != addr)
            continue;
        shutdown(fd, SHUT_RDWR);
        return;
    }
}

void apply(const demo::Page &page, httplib::Response &res) {
    res.status = page.status;
    if (!page.location.empty())
        res.set_header("Location", page.location);
    if (!page.disposition.empty())
        res.set_header("Content-Disposition", page.disposition);
    res.set_content(page.body, page.contentType.c_str());
}

// Sends the page's body one byte per second (the first byte at once).
void applySlow(const demo::Page &page, httplib::Response &res) {
    res.status = page.status;
    auto body = std::make_shared<std::string>(page.body);
    res.set_content_provider(body->size(), page.contentType,
                             [body](size_t offset, size_t, httplib::DataSink &sink) {
                                 if (offset > 0)
                                     std::this_thread::sleep_for(std::chrono::seconds(1));
                                 return sink.write(body->data() + offset, 1);
                             });
}

// Sends the headers and the first half of the page's body, then cuts the
// connection.
void applyDroppedMidBody(const demo::Page &page, httplib::Response &res) {
    res.status = page.status;
    if (!page.disposition.empty())
        res.set_header("Content-Disposition", page.disposition);
    auto body = std::make_shared<std::string>(page.body.size() < 2 ? std::string(64, 'x') : page.body);
    res.set_content_provider(body->size(), page.contentType,
                             [body](size_t offset, size_t, httplib::DataSink &sink) {
                                 if (offset > 0)
                                     return false;  // ends the reply short: the connection closes
                                 return sink.write(body->data(), body->size() / 2);
                             });
}

std::string repeatedDigits(size_t size) {
    std::string body(size, '0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('0' + (i + 1) % 10);
    return body;
}

void handleAdmin(const httplib::Request &req, httplib::Response &res) {
    const std::string what = req.path.substr(9);
    std::lock_guard lock(state.mutex);
    if (what == "actions") {
        res.set_content(joinLines(state.actions), textType);
    } else if (what == "connections") {
        res.set_content(std::to_string(state.textConnections.size()), textType);
    } else if (what == "requests") {
        res.set_content(joinLines(state.requests), textType);
    } else if (what == "reset") {
        state.actions.clear();
        state.requests.clear();
        state.textConnections.clear();
        res.set_content("ok", textType);
    } else if (what == "text") {
        if (!req.has_param("name") || req.get_param_value("name").empty()) {
            res.status = 400;
            res.set_content("name missing", textType);
            return;
        }
        state.texts[req.get_param_value("name")] = req.get_param_value("body");
        res.set_content("ok", textType);
    } else if (what == "fault") {
        const std::string path = req.get_param_value("path");
        const std::string mode = req.get_param_value("mode");
        if (path.empty() || (mode != "clear" && !isFaultMode(mode))) {
            res.status = 400;
            res.set_content("path missing or unknown mode", textType);
            return;
        }
        if (mode == "clear")
            state.faults.erase(path);
        else
            state.faults[path] = mode;
        res.set_content("ok", textType);
    } else {
        res.status = 404;
        res.set_content("unknown admin endpoint", textType);
    }
}

void handle(const httplib::Request &req, httplib::Response &res) {
    if (req.path.rfind("/__admin/", 0) == 0) {
        handleAdmin(req, res);
        return;
    }

    std::string mode;
    {
        std::lock_guard lock(state.mutex);
        // A POST is logged with its method; every other request by its target alone.
        state.requests.push_back(req.method == "POST" ? "POST " + req.target : req.target);
        if (req.path.rfind("/texts/", 0) == 0)
            state.textConnections.insert(req.remote_addr + ":" + std::to_string(req.remote_port));
        auto it = state.faults.find(req.path);
        if (it != state.faults.end())
            mode = it->second;
    }

    if (mode == "hang") {
        // Never answers; the lifetime timer ends the process, and the
        // connection with it.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    } else if (mode == "drop") {
        dropConnection(req);
        res.status = 500;
    } else if (mode == "status500") {
        apply(errorPage(500, "Internal Server Error"), res);
    } else if (mode == "status404") {
        apply(errorPage(404, "Not Found"), res);
    } else if (mode == "popups") {
        // The page that asks for windows in a loop, in place of the path's own.
        apply(*demo::renderSite({}, "/hostile/popups", {}, nullptr), res);
    } else if (mode == "notnumber") {
        apply({200, textType, "abc"}, res);
    } else if (mode == "huge") {
        apply({200, textType, repeatedDigits(hugeBodySize)}, res);
    } else if (mode == "huge10m") {
        apply({200, textType, repeatedDigits(huge10mBodySize)}, res);
    } else if (mode == "dropmidbody") {
        applyDroppedMidBody(serve(req, res), res);
    } else if (mode == "redirectloop") {
        res.set_redirect(req.path, 302);
    } else if (mode == "redirectfile") {
        res.set_redirect("file:///etc/passwd", 302);
    } else if (mode == "redirectftp") {
        res.set_redirect("ftp://127.0.0.1/texts/vttxtadd.txt", 302);
    } else if (mode == "badutf8") {
        // Bytes that are no UTF-8: a lone continuation byte, two bytes that
        // never occur, a lead byte without its continuation.
        apply({200, textType, std::string("ab\x80\xff\xfe\xc3(cd")}, res);
    } else if (mode == "nul") {
        apply({200, textType, std::string("ab\0cd\0", 6)}, res);
    } else if (mode.rfind("movie:", 0) == 0) {
        apply(movie(mode.substr(6)), res);
    } else if (mode.rfind("delay:", 0) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(mode.substr(6))));
        apply(serve(req, res), res);
    } else if (mode == "slow") {
        applySlow(serve(req, res), res);
    } else {
        apply(serve(req, res), res);
    }
}

}  // namespace

int main(int argc, char **argv) {
    const Options options = parseOptions(argc, argv);
    // A client that goes away mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // Hanging and dripping requests each hold a worker; keep plenty so they
    // never hold up other requests.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_tcp_nodelay(true);
    // A client may fetch many files over one connection (the program's startup
    // fetches seven); the default would close it after five requests.
    server.set_keep_alive_max_count(1000);
    server.Get(R"([\s\S]*)", handle);
    server.Post(R"([\s\S]*)", handle);

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port < 0) {
            std::cerr << "vt-demo-server: cannot bind to 127.0.0.1\n";
            return 1;
        }
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        std::cerr << "vt-demo-server: cannot bind to 127.0.0.1:" << port << "\n";
        return 1;
    }

    state.base = "http://127.0.0.1:" + std::to_string(port);
    state.moviesDir = options.moviesDir;
    defaultTexts(state.base);
    for (const auto &[name, body] : options.texts)
        state.texts[name] = body;
    for (const auto &[path, mode] : options.faults)
        state.faults[path] = mode;

    // Ends the process even while requests hang; the kernel closes their
    // connections.
    std::thread([lifetime = options.lifetime] {
        std::this_thread::sleep_for(std::chrono::seconds(lifetime));
        std::fflush(nullptr);
        std::_Exit(0);
    }).detach();

    std::printf("LISTENING %d\n", port);
    std::fflush(stdout);

    if (!server.listen_after_bind()) {
        std::cerr << "vt-demo-server: listening failed\n";
        return 1;
    }
    return 0;
}
