/*
 * Turns the argument list into a single decision: run, help, version or error. parseCommandLine
 * scans from left to right and stops at the first argument that settles the matter, so an unknown
 * option ahead of --help gives an error, not the help. Toolkit options are only recognised and
 * stepped over, and a scan that ends without a decision leaves the default action, Run. The two
 * text functions only build strings; printing them is left to the caller.
 */
#include "app/commandline.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/version.h"

namespace {

// Options QGuiApplication and QApplication take from the command line, with
// and without a value. They are the toolkit's, not the program's, and the
// toolkit removes them from the arguments itself.
constexpr std::array<std::string_view, 14> kToolkitWithValue = {"-platform",        "-platformpluginpath",
                                                                "-platformtheme",   "-plugin",
                                                                "-qwindowgeometry", "-geometry",
                                                                "-qwindowtitle",    "-title",
                                                                "-qwindowicon",     "-icon",
                                                                "-display",         "-style",
                                                                "-stylesheet",      "-session"};
constexpr std::array<std::string_view, 5> kToolkitFlags = {"-reverse", "-nograb", "-dograb", "-sync",
                                                           "-widgetcount"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N> &list, std::string_view arg) {
    return std::find(list.begin(), list.end(), arg) != list.end();
}

}  // namespace

// The arguments must come without the program's name, which would otherwise be reported as an
// unexpected argument.
CommandLine parseCommandLine(const std::vector<std::string> &args) {
    CommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (arg == "--webEngineArgs")
            break;
        // The toolkit also takes its options with two dashes and as -opt=value.
        std::string_view name = arg;
        // Dropping one dash lets a single spelling in the tables serve both forms:
        // "--style=fusion" becomes "-style=fusion", and the part before the equals sign, "-style",
        // is what gets looked up.
        if (name.starts_with("--"))
            name.remove_prefix(1);
        const std::size_t eq = name.find('=');
        const std::string_view bare = eq == std::string_view::npos ? name : name.substr(0, eq);
        // Flags are compared with any "=value" still attached, so "-reverse" passes but
        // "-reverse=1" ends as an unknown option.
        if (listed(kToolkitFlags, name))
            continue;
        if (listed(kToolkitWithValue, bare)) {
            if (eq != std::string_view::npos)
                continue;
            if (i + 1 < args.size()) {
                // Steps over the value unread: in "-style fusion" the word "fusion" is not taken
                // for a stray argument, and in "-title --help" no help is shown.
                ++i;
                continue;
            }
            result.action = CommandLine::Action::Error;
            result.error = "option " + std::string(arg) + " needs a value";
            return result;
        }
        result.action = CommandLine::Action::Error;
        // Quotes the argument as it was typed, with both dashes if it had them.
        result.error = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + std::string(arg);
        return result;
    }
    return result;
}

std::string usageText() {
    return "Usage: vtpro [--help] [--version]\n"
           "Opens the Vantrel Pro window: a web browser with a friend queue, a comment\n"
           "composer and movie panels for members of a social network.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "The toolkit's window options (-style, -geometry, -platform ...) are accepted too.\n"
           "Settings are changed with vt-config; see vtpro(1) and vt-config(1).\n";
}

std::string versionText() {
    // The literals are joined at compile time, so VT_VERSION has to be a string literal.
    return "vtpro (Vantrel Pro) " VT_VERSION "\n";
}
