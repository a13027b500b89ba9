#pragma once
// What the benchmarks share: starting a program in a process group of its own
// (optionally on a few processors), reading its process tree's memory and
// processor time from /proc, and printing a figure as the median of several
// interleaved runs next to its baseline.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to);

// ---- processes ----

struct Child {
    pid_t pid = -1;
    Clock::time_point started;  // just before the fork
};

// Starts argv in a new process group; its output goes to logFile (appended).
// cpus: the processors it and its children may use; empty for all.
Child launch(const std::vector<std::string> &argv, const std::vector<int> &cpus = {},
             const std::string &logFile = "/dev/null");
// Runs argv to its end; true on exit status 0.
bool runToEnd(const std::vector<std::string> &argv);
// Ends the child's process group and every process of its tree, and reaps it.
void stop(Child &child);

// The process and all its descendants that are alive now.
std::vector<pid_t> processTree(pid_t root);
// Proportional set size of the processes, in kB.
long pssKb(const std::vector<pid_t> &pids);
// User and system time the processes have used so far, in seconds.
double cpuSeconds(const std::vector<pid_t> &pids);

// ---- figures ----

// Rounds from VT_BENCH_ROUNDS, else the given default.
int rounds(int fallback);

struct Spread {
    double median = 0, low = 0, high = 0;  // low and high: the quartiles
};
Spread spread(std::vector<double> values);

// One line "NAME: program X, baseline Y, ratio Z", each the median of the runs
// with its interquartile range in brackets. The ratio is the median of the
// ratios of runs made side by side (program[i] / baseline[i]).
void printFigure(const std::string &name, const std::vector<double> &program,
                 const std::vector<double> &baseline, const std::string &unit, int decimals = 0);
// The same with a fixed baseline (a budget such as one 16 ms frame).
void printAgainst(const std::string &name, const std::vector<double> &program, double baseline,
                  const std::string &baselineText, const std::string &unit, int decimals = 0);

}  // namespace bench
