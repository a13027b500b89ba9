#include "site.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace demo {

namespace {

constexpr int membersPerPage = 8;
constexpr int memberPages = 3;

const char *const style = R"css(
body { font-family: sans-serif; margin: 16px; color: #222; background: #f6f7fb; }
h1 { font-size: 22px; margin: 0 0 12px 0; color: #2a3f8f; }
p { margin: 8px 0; }
a { color: #1d4fbf; }
a.member, a.plain { display: block; line-height: 24px; height: 24px; width: 420px; padding-left: 6px; }
a.member:hover, a.plain:hover { background: #dfe6fa; }
.box { background: #fff; border: 1px solid #cdd3e4; padding: 12px; width: 440px; }
.id { font-family: monospace; font-size: 16px; }
)css";

std::string param(const Params &params, const std::string &key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string document(const std::string &title, const std::string &content, const char *css = style) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
           "</title><style>" + css + "</style></head>\n<body>\n" + content + "</body></html>\n";
}

std::string urlEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string profileUrl(const std::string &base, const std::string &id) {
    return base + "/net/profile?friendid=" + urlEncode(id);
}

std::string memberLink(const std::string &base, const Member &m) {
    return "<a class=\"member\" id=\"m" + m.id + "\" href=\"" + htmlEscape(profileUrl(base, m.id)) + "\">" +
           htmlEscape(m.name) + "</a>\n";
}

std::string plainLink(const std::string &href, const std::string &text) {
    return "<a class=\"plain\" href=\"" + htmlEscape(href) + "\">" + htmlEscape(text) + "</a>\n";
}

const Member *findMember(const std::string &id) {
    for (const Member &m : members())
        if (m.id == id)
            return &m;
    return nullptr;
}

Page home(const std::string &base) {
    std::string c = "<h1>Demo network</h1>\n<div class=\"box\">\n";
    for (int p = 1; p <= memberPages; ++p)
        c += plainLink(base + "/net/members?page=" + std::to_string(p), "Members, page " + std::to_string(p));
    c += plainLink(base + "/net/search", "Search members");
    c += plainLink(base + "/net/help", "Help");
    c += "</div>\n";
    return {200, "text/html; charset=utf-8", document("Demo network", c)};
}

Page search(const std::string &base, const Params &params) {
    const std::string q = param(params, "q");
    std::string c =
        "<h1>Search members</h1>\n"
        "<form action=\"/net/search\" method=\"get\">"
        "<input type=\"text\" name=\"q\" value=\"" +
        htmlEscape(q) + "\"> <button type=\"submit\">Search</button></form>\n<div class=\"box\">\n";
    if (q.empty()) {
        c += "<p>Type part of a name or an ID.</p>\n";
    } else {
        const std::string needle = lower(q);
        int found = 0;
        for (const Member &m : members()) {
            if (lower(m.name).find(needle) != std::string::npos || m.id.find(needle) != std::string::npos) {
                c += memberLink(base, m);
                ++found;
            }
        }
        if (found == 0)
            c += "<p>No member matches.</p>\n";
    }
    c += "</div>\n<p>" + plainLink(base + "/net/home", "Home") + "</p>\n";
    return {200, "text/html; charset=utf-8", document("Search", c)};
}

// Three large profile links stacked from the very top of the page, so tests
// can point at them by coordinates: each is 400 x 40 CSS pixels.
Page testMembers(const std::string &base) {
    static const char *const css = R"css(
html, body { margin: 0; padding: 0; font-family: sans-serif; background: #fff; }
a { display: block; box-sizing: border-box; margin: 0; width: 400px; height: 40px;
    line-height: 40px; padding: 0 0 0 8px; font-size: 18px; text-decoration: none; color: #000; }
a.member:nth-of-type(odd) { background: #cfe0ff; }
a.member:nth-of-type(even) { background: #ffe3b8; }
a.plain { background: #e4e4e4; }
)css";
    std::string c;
    for (const char *id : {"111", "222", "333"})
        c += "<a class=\"member\" id=\"m" + std::string(id) + "\" href=\"" +
             htmlEscape(profileUrl(base, id)) + "\">Test member " + id + "</a>\n";
    c += "<a class=\"plain\" id=\"help\" href=\"" + htmlEscape(base + "/net/help") + "\">Help</a>\n";
    return {200, "text/html; charset=utf-8", document("Test members", c, css)};
}

std::optional<Page> memberList(const std::string &base, const Params &params) {
    const std::string pageText = param(params, "page").empty() ? "1" : param(params, "page");
    if (pageText == "test")
        return testMembers(base);
    int page = 0;
    for (int p = 1; p <= memberPages; ++p)
        if (pageText == std::to_string(p))
            page = p;
    if (page == 0)
        return std::nullopt;

    std::string c = "<h1>Members, page " + std::to_string(page) + "</h1>\n<div class=\"box\">\n";
    const auto &all = members();
    for (int i = 0; i < membersPerPage; ++i) {
        c += memberLink(base, all[static_cast<size_t>((page - 1) * membersPerPage + i)]);
        // Ordinary links in between, without the friend ID marker.
        if (i == 2)
            c += plainLink(base + "/net/help", "Help");
        if (i == 5)
            c += plainLink(base + "/net/home", "Home");
    }
    c += "</div>\n<p>\n";
    if (page > 1)
        c += plainLink(base + "/net/members?page=" + std::to_string(page - 1), "Previous page");
    if (page < memberPages)
        c += plainLink(base + "/net/members?page=" + std::to_string(page + 1), "Next page");
    c += "</p>\n";
    return Page{200, "text/html; charset=utf-8", document("Members", c)};
}

Page profile(const std::string &base, const Params &params) {
    const std::string id = param(params, "friendid");
    const Member *m = findMember(id);
    const std::string name = m ? m->name : "Member " + id;
    std::string c = "<h1>" + htmlEscape(name) +
                    "</h1>\n<div class=\"box\">\n<p>Friend ID: <span "
                    "class=\"id\" id=\"friendid\">" +
                    htmlEscape(id) + "</span></p>\n";
    c += plainLink(base + "/net/addfriend?friendID=" + urlEncode(id), "Add as friend");
    c += plainLink(base + "/net/comment?friendID=" + urlEncode(id), "Post a comment");
    c += plainLink(base + "/net/message?friendID=" + urlEncode(id), "Send a message");
    c += "</div>\n<p>" + plainLink(base + "/net/members?page=1", "All members") + "</p>\n";
    return {200, "text/html; charset=utf-8", document(name, c)};
}

Page actionPage(const std::string &action, const std::string &title, const Params &params,
                std::string *record) {
    std::string id = param(params, "friendID");
    if (id.empty())
        id = param(params, "friendid");
    if (record)
        *record = action + " " + id;
    std::string c = "<h1>" + title + "</h1>\n<div class=\"box\">\n<p>Action: <span id=\"action\">" + action +
                    "</span></p>\n<p>Friend ID: <span class=\"id\" id=\"friendid\">" + htmlEscape(id) +
                    "</span></p>\n<form action=\"/net/confirm\" method=\"get\">"
                    "<input type=\"hidden\" name=\"action\" value=\"" +
                    action + "\"><input type=\"hidden\" name=\"friendID\" value=\"" + htmlEscape(id) +
                    "\"><button type=\"submit\" id=\"confirm\">Confirm</button></form>\n</div>\n";
    return {200, "text/html; charset=utf-8", document(title, c)};
}

Page confirm(const std::string &base, const Params &params) {
    std::string c = "<h1>Done</h1>\n<p>" + htmlEscape(param(params, "action")) + " for " +
                    htmlEscape(param(params, "friendID")) + " confirmed.</p>\n" +
                    plainLink(base + "/net/home", "Home");
    return {200, "text/html; charset=utf-8", document("Done", c)};
}

Page help(const std::string &base) {
    std::string c =
        "<h1>Help</h1>\n<p>This is the demo network. Rest the pointer on a "
        "member's name and use the program's keys.</p>\n" +
        plainLink(base + "/net/home", "Home");
    return {200, "text/html; charset=utf-8", document("Help", c)};
}

Page startPage(const std::string &base) {
    std::string c = "<h1>Vantrel Pro</h1>\n<p>Welcome. Start here:</p>\n" +
                    plainLink(base + "/net/home", "Demo network home") +
                    plainLink(base + "/net/members?page=1", "Members") +
                    plainLink(base + "/net/search", "Search");
    return {200, "text/html; charset=utf-8", document("Vantrel Pro", c)};
}

// ---- Hostile pages: pages that try to leave the web or to flood the browser
// with windows, for the tests of what the browsers refuse. ----

// window.open in a loop. mode=blank asks for empty windows as fast as the
// page can (the title counts the requests, and /hostile/asked?n= says the
// count once a second), from `after` seconds on; mode=self asks for a window with
// this page's own address at once and again every 50 ms, so each window that
// is let through loads this page anew.
int intParam(const Params &params, const std::string &key, int fallback);

Page hostilePopups(const Params &params) {
    const std::string mode = param(params, "mode") == "self" ? "self" : "blank";
    // after=S: the loop starts S seconds after the page has loaded.
    const int after = intParam(params, "after", 0);
    const std::string script =
        mode == "self"
            ? "function ask(){ asked++; window.open(location.href); document.title = 'popups ' + asked; }\n"
              "ask(); setInterval(ask, 50);\n"
            : "setTimeout(function(){\n"
              "setInterval(function(){ for (var i = 0; i < 10; i++) { asked++; window.open(''); }\n"
              "  document.title = 'popups ' + asked; }, 5);\n"
              // Once a second the count goes to the server too, so a long run
              // can see that the loop goes on.
              "setInterval(function(){ navigator.sendBeacon('/hostile/asked?n=' + asked); }, 1000);\n"
              "}, " +
                  std::to_string(after * 1000) + ");\n";
    const std::string c = "<h1>Windows</h1>\n<p id=\"mode\">" + mode + "</p>\n<script>\nvar asked = 0;\n" +
                          script + "</script>\n";
    return {200, "text/html; charset=utf-8", document("popups 0", c)};
}

// Tries to leave for `to`: how=link (a link clicked by the page's script),
// script (location.href), refresh (meta refresh), open (window.open), frame
// (an inline frame) or redirect (an HTTP redirect). Once the page has made its
// attempt it asks for /hostile/tried?how=<how>, so a test knows that the
// attempt had its chance; a page that did leave can't ask.
Page hostileLeave(const Params &params) {
    const std::string to = param(params, "to");
    const std::string how = param(params, "how");
    std::string js = "\"";
    for (char ch : to) {
        if (ch == '"' || ch == '\\' || ch == '<' || ch == '>' || static_cast<unsigned char>(ch) < 0x20) {
            static const char hex[] = "0123456789abcdef";
            js += "\\x";
            js += hex[(static_cast<unsigned char>(ch) >> 4) & 15];
            js += hex[static_cast<unsigned char>(ch) & 15];
        } else {
            js += ch;
        }
    }
    js += "\"";
    std::string head, c = "<h1>Leaving</h1>\n<p id=\"how\">" + htmlEscape(how) + "</p>\n";
    if (how == "redirect")
        return {302, "text/html; charset=utf-8", document("Leaving", c), to};
    const std::string tried = "fetch('/hostile/tried?how=" + urlEncode(how) + "');";
    if (how == "link")
        c += "<a id=\"go\" href=\"" + htmlEscape(to) +
             "\">go</a>\n<script>setTimeout(function(){ document.getElementById('go').click(); " + tried +
             " }, 50);</script>\n";
    else if (how == "script")
        c += "<script>setTimeout(function(){ location.href = " + js + "; " + tried + " }, 50);</script>\n";
    else if (how == "open")
        c += "<script>setTimeout(function(){ window.open(" + js + "); " + tried + " }, 50);</script>\n";
    else if (how == "frame")
        c += "<iframe id=\"frame\" src=\"" + htmlEscape(to) + "\" onload=\"" + htmlEscape(tried) +
             "\"></iframe>\n";
    else if (how == "refresh") {
        // The refresh is due once the page has loaded; the question goes a
        // task after it.
        head = "<meta http-equiv=\"refresh\" content=\"0; url=" + htmlEscape(to) + "\">";
        c += "<script>addEventListener('load', function(){ setTimeout(function(){ " + tried +
             " }, 0); });</script>\n";
    }
    std::string page = document("Leaving", c);
    if (!head.empty())
        page.insert(page.find("<title>"), head);
    return {200, "text/html; charset=utf-8", page};
}

std::optional<Page> hostileSite(const std::string &path, const Params &params) {
    if (path == "/hostile/popups")
        return hostilePopups(params);
    if (path == "/hostile/leave")
        return hostileLeave(params);
    if (path == "/hostile/tried")
        return Page{204, "text/plain", ""};
    return std::nullopt;
}

// ---- End of the hostile pages. ----

}  // namespace

const std::vector<Member> &members() {
    static const std::vector<Member> list = [] {
        static constexpr std::array first{"Avery", "Blake",  "Casey", "Devon",  "Emery", "Finley",
                                          "Gray",  "Harper", "Indy",  "Jordan", "Kai",   "Logan"};
        static constexpr std::array last{"Stone", "Rivers", "Marsh", "Holt", "Quinn", "Vale"};
        std::vector<Member> out;
        for (int i = 0; i < membersPerPage * memberPages; ++i)
            out.push_back(
                {std::to_string(100001 + i), std::string(first[static_cast<size_t>(i) % first.size()]) + " " +
                                                 last[static_cast<size_t>(i + i / 12) % last.size()]});
        return out;
    }();
    return list;
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::optional<Page> renderSite(const std::string &base, const std::string &path, const Params &params,
                               std::string *action) {
    if (path == "/msqzt.htm")
        return startPage(base);
    if (path == "/net/home" || path == "/net" || path == "/net/")
        return home(base);
    if (path == "/net/search")
        return search(base, params);
    if (path == "/net/members")
        return memberList(base, params);
    if (path == "/net/profile")
        return profile(base, params);
    if (path == "/net/addfriend")
        return actionPage("addfriend", "Add as friend", params, action);
    if (path == "/net/comment")
        return actionPage("comment", "Post a comment", params, action);
    if (path == "/net/message")
        return actionPage("message", "Send a message", params, action);
    if (path == "/net/confirm")
        return confirm(base, params);
    if (path == "/net/help")
        return help(base);
    if (path.rfind("/hostile/", 0) == 0)
        return hostileSite(path, params);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Pages for the browser tests, under /net/test/ (renderBrowserTestPage).

namespace {

const char *const testCss = R"css(
html, body { margin: 0; padding: 0; font-family: sans-serif; background: #fff; color: #000; }
h1 { font-size: 20px; margin: 0; height: 40px; line-height: 40px; padding-left: 8px; }
textarea, input[type=text] { display: block; box-sizing: border-box; width: 400px; margin: 0 0 8px 8px;
    font-size: 16px; }
textarea { height: 80px; }
button, a.step { display: block; box-sizing: border-box; width: 400px; height: 40px; margin: 0 0 8px 8px;
    font-size: 16px; }
a.step { line-height: 40px; background: #e4e4e4; color: #000; text-decoration: none; padding-left: 8px; }
)css";

// A form that warns about unsaved text, as forms of real sites do.
Page guardPage(const std::string &base) {
    std::string c =
        "<h1>Write a note</h1>\n"
        "<textarea id=\"note\" name=\"note\"></textarea>\n"
        "<a class=\"step\" id=\"away\" href=\"" +
        htmlEscape(base + "/net/help") + "\">Help</a>\n" +
        "<script>\n"
        "window.addEventListener('beforeunload', function (e) {\n"
        "  if (document.getElementById('note').value !== '') { e.preventDefault(); e.returnValue = ''; }\n"
        "});\n"
        "</script>\n";
    return {200, "text/html; charset=utf-8", document("Write a note", c, testCss)};
}

// Buttons that put the page's own questions; the answer shows in #result.
Page dialogsPage() {
    std::string c =
        "<h1>Questions</h1>\n"
        "<button id=\"alert\" onclick=\"alert('Saved.'); show('alerted')\">Alert</button>\n"
        "<button id=\"confirm\" onclick=\"show(String(confirm('Send it?')))\">Confirm</button>\n"
        "<button id=\"prompt\" onclick=\"show(String(prompt('Your name?', 'Avery')))\">Prompt</button>\n"
        "<p>Answer: <span id=\"result\"></span></p>\n"
        "<script>function show(t) { document.getElementById('result').textContent = t; }</script>\n";
    return {200, "text/html; charset=utf-8", document("Questions", c, testCss)};
}

int intParam(const Params &params, const std::string &key, int fallback) {
    const std::string text = param(params, key);
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return fallback;
    return std::stoi(text);
}

// `count` alerts in a row once loaded; #done tells how many returned, and
// #after what a confirm and a prompt right after them returned.
Page alertsPage(const Params &params) {
    const int count = intParam(params, "count", 5);
    std::string c =
        "<h1>Alerts</h1>\n<p>Returned: <span id=\"done\"></span> <span id=\"after\"></span></p>\n"
        "<script>window.addEventListener('load', function () { setTimeout(function () {\n"
        "  var n = 0;\n"
        "  for (var i = 1; i <= " +
        std::to_string(count) +
        "; ++i) { alert('Alert ' + i); ++n; }\n"
        "  var c = confirm('Really?'), p = prompt('Name?', 'x');\n"
        "  document.getElementById('after').textContent = String(c) + ' ' + String(p);\n"
        "  document.getElementById('done').textContent = String(n);\n"
        "}, 0); });</script>\n";
    return {200, "text/html; charset=utf-8", document("Alerts", c, testCss)};
}

// One alert per load, then the page loads itself again until `left` is 0.
Page alertReloadPage(const std::string &base, const Params &params) {
    const int left = intParam(params, "left", 5);
    std::string c = "<h1>Left " + std::to_string(left) + "</h1>\n";
    if (left > 0)
        c += "<script>window.addEventListener('load', function () { setTimeout(function () {\n"
             "  alert('Left " +
             std::to_string(left) + "');\n  location.replace('" + base +
             "/net/test/alertreload?left=" + std::to_string(left - 1) + "');\n}, 0); });</script>\n";
    else
        c += "<p id=\"done\">done</p>\n";
    return {200, "text/html; charset=utf-8", document("Alert reload", c, testCss)};
}

// In-page steps: fragment links and buttons that push history entries.
Page historyPage() {
    std::string c = "<h1>History</h1>\n";
    for (const char *f : {"one", "two", "three"})
        c += "<a class=\"step\" id=\"" + std::string(f) + "\" href=\"#" + f + "\">" + f + "</a>\n";
    for (const char *p : {"a", "b"})
        c += "<button id=\"push" + std::string(p) + "\" onclick=\"history.pushState({}, '', '?step=" + p +
             "')\">push " + p + "</button>\n";
    return {200, "text/html; charset=utf-8", document("History", c, testCss)};
}

// A page whose script stops answering for good 300 ms after it loads: its
// renderer spins in an endless loop.
Page hangPage() {
    std::string c =
        "<h1>Busy</h1>\n"
        "<p id=\"state\">This page's script never ends.</p>\n"
        // Says when the loop starts (a beacon leaves at once, before the
        // loop holds the page), so a test knows the page is held from then on.
        "<script>setTimeout(() => { navigator.sendBeacon('/net/test/looping'); for (;;) {} }, 300);"
        "</script>\n";
    return {200, "text/html; charset=utf-8", document("Busy", c, testCss)};
}

// A comment or message page that asks "Send it?" before it sends.
Page askingActionPage(const std::string &action, const std::string &title, const Params &params,
                      std::string *record) {
    const std::string id = param(params, "friendID");
    if (record)
        *record = action + " " + id;
    std::string c =
        "<h1>" + title +
        "</h1>\n"
        "<form action=\"/net/test/sent\" method=\"get\" onsubmit=\"return confirm('Send it?')\">\n"
        "<input type=\"hidden\" name=\"action\" value=\"" +
        action + "\"><input type=\"hidden\" name=\"friendID\" value=\"" + htmlEscape(id) +
        "\">\n<textarea id=\"text\" name=\"text\"></textarea>\n"
        "<button type=\"submit\" id=\"send\">Send</button>\n</form>\n";
    return {200, "text/html; charset=utf-8", document(title, c, testCss)};
}

Page sentPage(const Params &params, std::string *record) {
    const std::string what = param(params, "action") + " " + param(params, "friendID");
    if (record)
        *record = "sent " + what;
    return {200, "text/html; charset=utf-8",
            document("Sent", "<h1>Sent</h1>\n<p id=\"sent\">" + htmlEscape(what) + "</p>\n", testCss)};
}

// A comment form that posts to itself; the posted page records "posted <text>".
Page postPage(const std::string &method, const Params &params, std::string *record) {
    if (method == "POST") {
        const std::string text = param(params, "text");
        if (record)
            *record = "posted " + text;
        return {
            200, "text/html; charset=utf-8",
            document("Posted", "<h1>Posted</h1>\n<p id=\"posted\">" + htmlEscape(text) + "</p>\n", testCss)};
    }
    std::string c =
        "<h1>Post a comment</h1>\n"
        "<form action=\"/net/test/post\" method=\"post\">\n"
        "<textarea id=\"text\" name=\"text\"></textarea>\n"
        "<button type=\"submit\" id=\"send\">Send</button>\n</form>\n";
    return {200, "text/html; charset=utf-8", document("Post a comment", c, testCss)};
}

// Percent-encodes every byte but letters, digits and "-._~" (RFC 5987).
std::string percentEncoded(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += char(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// The body every download of the site carries: 4 KiB of known bytes.
std::string downloadBody() {
    std::string body = "VANTREL-DOWNLOAD\n";
    while (body.size() < 4096)
        body += char('a' + body.size() % 26);
    return body;
}

// An attachment suggested under `name` (any bytes, as a hostile site may send).
Page attachment(const Params &params) {
    const std::string name = params.count("name") ? param(params, "name") : std::string("file.zip");
    Page p{200, "application/zip", downloadBody()};
    p.disposition = "attachment; filename*=UTF-8''" + percentEncoded(name);
    return p;
}

// A PDF served as PDF, as links to papers are.
Page pdfFile() {
    return {200, "application/pdf", "%PDF-1.4\n" + downloadBody() + "\n%%EOF\n"};
}

// The value of cookie `name` in a Cookie header, empty when absent.
std::string cookieValue(const std::string &header, const std::string &name) {
    const std::string key = name + "=";
    for (size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1)) {
        if (at != 0 && header[at - 1] != ' ' && header[at - 1] != ';')
            continue;
        const size_t start = at + key.size();
        const size_t end = header.find(';', start);
        return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return {};
}

// Sign-in as most sites keep it: the session in a browser-session cookie (no
// expiry, as PHP, Java and ASP sessions are), beside a lasting cookie (30
// days) that remembers the name. With `name` it signs in (letters and digits
// only); without, it records and shows what each cookie says
// ("session <name or -> lasting <name or ->").
Page sessionPage(const Params &params, const std::string &cookie, std::vector<std::string> *setCookies,
                 std::string *record) {
    const std::string name = param(params, "name");
    if (!name.empty()) {
        if (name.size() > 32 || !std::all_of(name.begin(), name.end(), ::isalnum))
            return {400, "text/html; charset=utf-8", document("Sign in", "<h1>Bad name</h1>\n", testCss)};
        if (record)
            *record = "signin " + name;
        if (setCookies) {
            setCookies->push_back("vtsession=" + name + "; Path=/; HttpOnly; SameSite=Lax");
            setCookies->push_back("vtname=" + name + "; Max-Age=2592000; Path=/; SameSite=Lax");
        }
        return {200, "text/html; charset=utf-8",
                document("Signed in", "<h1 id=\"who\">Signed in as " + name + "</h1>\n", testCss)};
    }
    const std::string who = cookieValue(cookie, "vtsession");
    const std::string lasting = cookieValue(cookie, "vtname");
    if (record)
        *record = "session " + (who.empty() ? std::string("-") : who) + " lasting " +
                  (lasting.empty() ? std::string("-") : lasting);
    if (!who.empty())
        return {200, "text/html; charset=utf-8",
                document("Signed in", "<h1 id=\"who\">Signed in as " + htmlEscape(who) + "</h1>\n", testCss)};
    return {200, "text/html; charset=utf-8",
            document("Sign in",
                     "<h1>Sign in</h1>\n<form action=\"/net/test/session\" method=\"get\">\n"
                     // A click anywhere on the page lands in the name field.
                     "<label for=\"name\" style=\"position: fixed; inset: 0;\"></label>\n"
                     "<input type=\"text\" id=\"name\" name=\"name\" autofocus style=\"position: "
                     "relative;\">\n"
                     "<button type=\"submit\" id=\"signin\">Sign in</button>\n</form>\n"
                     // Says once when the name field has the keyboard focus in
                     // a focused page, so a test knows where its keys will go.
                     "<script>var told = false; setInterval(function () {\n"
                     "  if (!told && document.hasFocus() && document.activeElement.id === 'name') {\n"
                     "    told = true; fetch('/net/test/focused'); } }, 20);</script>\n",
                     testCss)};
}

}  // namespace

std::optional<Page> renderBrowserTestPage(const std::string &base, const std::string &method,
                                          const std::string &path, const Params &params,
                                          const std::string &cookie, std::vector<std::string> *setCookies,
                                          std::string *action) {
    if (path == "/net/test/post")
        return postPage(method, params, action);
    if (path == "/net/test/download")
        return attachment(params);
    if (path == "/net/test/paper.pdf")
        return pdfFile();
    if (path == "/net/test/guard")
        return guardPage(base);
    if (path == "/net/test/dialogs")
        return dialogsPage();
    if (path == "/net/test/alerts")
        return alertsPage(params);
    if (path == "/net/test/alertreload")
        return alertReloadPage(base, params);
    if (path == "/net/test/history")
        return historyPage();
    if (path == "/net/test/hang")
        return hangPage();
    if (path == "/net/test/comment")
        return askingActionPage("comment", "Post a comment", params, action);
    if (path == "/net/test/message")
        return askingActionPage("message", "Send a message", params, action);
    if (path == "/net/test/sent")
        return sentPage(params, action);
    if (path == "/net/test/session")
        return sessionPage(params, cookie, setCookies, action);
    return std::nullopt;
}

// ---------------------------------------------------------------------------

}  // namespace demo
