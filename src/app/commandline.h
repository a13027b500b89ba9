#pragma once
// The program's command line, read before anything else starts (the web
// engine, the fetch helper), so that --help and --version answer at once.
#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // For Error: what was wrong, one line without the program's name.
    std::string error;
};

// Reads the arguments after the program's name. Besides --help and --version
// the toolkit's own window options (-style, -platform, -geometry ...) pass
// through, and everything after --webEngineArgs belongs to the web engine.
CommandLine parseCommandLine(const std::vector<std::string> &args);

// The usage text that --help prints on standard output and an error on
// standard error.
std::string usageText();
std::string versionText();
