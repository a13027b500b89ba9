// The demo social network's pages and the publisher's start page.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct Page {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::string location = {};     // sent as the Location header when not empty
    std::string disposition = {};  // sent as the Content-Disposition header when not empty
};

struct Member {
    std::string id;
    std::string name;
};

using Params = std::multimap<std::string, std::string>;

// Every member of the demo network, in list order (IDs 100001 upwards).
const std::vector<Member> &members();

std::string htmlEscape(std::string_view text);

// Renders `path` (a page under /net/, /hostile/ or /msqzt.htm) for a server reached at
// `base` (scheme, host and port). Returns nothing for a path the site doesn't
// have. When the page is an action page, `action` receives "<action> <ID>".
std::optional<Page> renderSite(const std::string &base, const std::string &path, const Params &params,
                               std::string *action);

// Small pages that behave like the forms of real sites, for the browser
// tests: under /net/test/, a page that guards unsaved text, the page's own
// questions, alert loops, in-page history steps, a page whose script never
// ends, comment and message pages that ask before they send, a comment form
// that posts, downloads (an attachment under any suggested name, a PDF), and a
// sign-in kept in cookies. `method` is the request's method ("GET" or "POST").
// `cookie` is the request's Cookie header; each cookie the page sets goes to
// `setCookies` (one Set-Cookie header's value each). Returns nothing for other
// paths; `action` as above.
std::optional<Page> renderBrowserTestPage(const std::string &base, const std::string &method,
                                          const std::string &path, const Params &params,
                                          const std::string &cookie, std::vector<std::string> *setCookies,
                                          std::string *action);

}  // namespace demo
