/*
 * Starts a benchmarked program as the leader of its own process group, reads from /proc what its
 * process tree costs, and turns lists of samples into printed lines. A Child filled by launch
 * supplies the root pid for processTree, whose list feeds pssKb and cpuSeconds; stop then ends
 * that tree and clears the pid. The /proc readers take snapshots, so a process that has gone adds
 * nothing to a sum. Both printing functions summarise through spread, which keeps medians and
 * quartiles computed one way.
 */
#include "benchlib.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace bench {

double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Child launch(const std::vector<std::string> &argv, const std::vector<int> &cpus, const std::string &logFile) {
    // These pointers borrow argv's strings, and the array is complete before the fork, so the
    // child only has to pass it on.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    c.started = Clock::now();
    c.pid = fork();
    if (c.pid == 0) {
        // Parent and child both set the group, so it exists whichever runs first, and stop can
        // signal it through the negative pid.
        setpgid(0, 0);
        if (!cpus.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : cpus)
                CPU_SET(cpu, &set);
            // Set before execv because the mask survives it and is inherited by later children.
            sched_setaffinity(0, sizeof set, &set);
        }
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // Takes a path, without a PATH search, and returns only on failure. _exit then skips the
        // exit handlers and stdio buffers copied from the parent; runToEnd sees 127 as false.
        execv(args[0], args.data());
        _exit(127);
    }
    if (c.pid > 0)
        setpgid(c.pid, c.pid);  // also from here, so the group exists before the child runs
    return c;
}

bool runToEnd(const std::vector<std::string> &argv) {
    Child c = launch(argv);
    if (c.pid <= 0)
        return false;
    int status = 0;
    if (waitpid(c.pid, &status, 0) != c.pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The fields of /proc/PID/stat after the command name (the state first); empty
// when the process is gone. The name may hold spaces and parentheses, so the
// fields follow the last ')'.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return {};
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size())
        return {};
    // For "7 (a b) S 1" the last ')' is at 6, so the rest starts at 8: field 0 is the state S,
    // field 1 the parent pid 1.
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string f; rest >> f;)
        fields.push_back(f);
    return fields;
}

// pid -> parent pid of every process now.
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> out;
    DIR *proc = opendir("/proc");
    if (!proc)
        return out;
    while (dirent *e = readdir(proc)) {
        // Names that are not numbers give 0 and are skipped.
        const pid_t pid = pid_t(std::atoi(e->d_name));
        if (pid <= 0)
            continue;
        const std::vector<std::string> f = statFields(pid);
        if (f.size() > 1)
            out[pid] = pid_t(std::atoi(f[1].c_str()));
    }
    closedir(proc);
    return out;
}

}  // namespace

std::vector<pid_t> processTree(pid_t root) {
    const std::map<pid_t, pid_t> all = parents();
    std::vector<pid_t> tree{root};
    // Breadth first: the list grows while it is walked, hence the index instead of iterators. With
    // 11 a child of 10 and 12 of 11, root 10 gives 10, 11, 12.
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto &[pid, ppid] : all)
            if (ppid == tree[i])
                tree.push_back(pid);
    return tree;
}

void stop(Child &child) {
    if (child.pid <= 0)
        return;
    // Listed before any signal, since orphans get a new parent and could no longer be found from
    // this root. The list also reaches descendants that left the group.
    const std::vector<pid_t> tree = processTree(child.pid);
    kill(-child.pid, SIGTERM);
    for (pid_t p : tree)
        kill(p, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(-child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The engine's helpers end with their parent; give them a moment, then make sure.
    for (int i = 0; i < 100; ++i) {
        bool alive = false;
        // Signal 0 only tests for existence. The child itself is already reaped, so its pid is
        // left out here and below.
        for (pid_t p : tree)
            alive = alive || (p != child.pid && kill(p, 0) == 0);
        if (!alive)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (pid_t p : tree)
        if (p != child.pid)
            kill(p, SIGKILL);
    // Makes a second stop do nothing.
    child.pid = -1;
}

long pssKb(const std::vector<pid_t> &pids) {
    long total = 0;
    for (pid_t p : pids) {
        // Pss divides each shared page among its users, so summing over a tree does not count
        // shared memory repeatedly.
        std::ifstream in("/proc/" + std::to_string(p) + "/smaps_rollup");
        std::string key;
        long kb = 0;
        while (in >> key) {
            if (key == "Pss:") {
                in >> kb;
                total += kb;
                break;
            }
            in.ignore(1 << 20, '\n');
        }
    }
    return total;
}

double cpuSeconds(const std::vector<pid_t> &pids) {
    static const double hz = double(sysconf(_SC_CLK_TCK));
    double ticks = 0;
    for (pid_t p : pids) {
        // utime and stime: the 12th and 13th fields after the name.
        const std::vector<std::string> f = statFields(p);
        // At 100 ticks a second, 250 user and 50 system ticks make 3 s.
        if (f.size() > 12)
            ticks += std::atof(f[11].c_str()) + std::atof(f[12].c_str());
    }
    return ticks / hz;
}

int rounds(int fallback) {
    const char *r = std::getenv("VT_BENCH_ROUNDS");
    // Unset, non-numeric, zero and negative values all lead to the fallback.
    const int n = r ? std::atoi(r) : 0;
    return n > 0 ? n : fallback;
}

Spread spread(std::vector<double> v) {
    Spread s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    auto at = [&v](double q) {
        // Interpolates between neighbours: for 10, 20, 30, 40 and q 0.25, pos is 0.75, giving 10 *
        // 0.25 + 20 * 0.75 = 17.5.
        const double pos = q * double(v.size() - 1);
        const size_t i = size_t(pos);
        const double f = pos - double(i);
        return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
    };
    s.median = at(0.5);
    s.low = at(0.25);
    s.high = at(0.75);
    return s;
}

namespace {

std::string number(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string withSpread(const std::vector<double> &values, const std::string &unit, int decimals) {
    if (values.empty())
        return "n/a";
    const Spread s = spread(values);
    std::string out = number(s.median, decimals);
    if (!unit.empty())
        out += " " + unit;
    // A single sample has no range to show; 10, 20, 30 in MB print as "20 MB [15..25]".
    if (values.size() > 1)
        out += " [" + number(s.low, decimals) + ".." + number(s.high, decimals) + "]";
    return out;
}

}  // namespace

void printFigure(const std::string &name, const std::vector<double> &program,
                 const std::vector<double> &baseline, const std::string &unit, int decimals) {
    // Paired by index, so both lists must keep run order. Programs 10, 30 against baselines 5, 10
    // give ratios 2 and 3, printed as 2.50. Pairs without a positive baseline are left out.
    std::vector<double> ratios;
    for (size_t i = 0; i < program.size() && i < baseline.size(); ++i)
        if (baseline[i] > 0)
            ratios.push_back(program[i] / baseline[i]);
    std::printf("%s: program %s, baseline %s, ratio %s\n", name.c_str(),
                withSpread(program, unit, decimals).c_str(), withSpread(baseline, unit, decimals).c_str(),
                withSpread(ratios, "", 2).c_str());
    // Flushed so that each line appears at once even through a pipe.
    std::fflush(stdout);
}

void printAgainst(const std::string &name, const std::vector<double> &program, double baseline,
                  const std::string &baselineText, const std::string &unit, int decimals) {
    // The number only divides and must not be zero; baselineText is what gets printed.
    std::vector<double> ratios;
    for (double p : program)
        ratios.push_back(p / baseline);
    std::printf("%s: program %s, baseline %s, ratio %s\n", name.c_str(),
                withSpread(program, unit, decimals).c_str(), baselineText.c_str(),
                withSpread(ratios, "", 2).c_str());
    std::fflush(stdout);
}

}  // namespace bench
