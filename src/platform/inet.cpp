#include "platform/inet.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "fetcher/protocol.h"
#include "fetcher/wire.h"
#include "platform/installlayout.h"

extern char **environ;

namespace {

// How long past the batch's own budget the helper may take to say that it is
// over, before it counts as hung. The helper keeps the budget itself; this is
// only what its last answer may take to come through, so that a helper that
// stopped still leaves startup within the budget and a little more.
constexpr int64_t kHelperGraceMs = 250;

std::string lengthPrefixed(const QByteArray &bytes) {
    return std::to_string(bytes.size()) + '\n' + bytes.toStdString();
}

}  // namespace

Inet::Inet() : m_wire(std::make_unique<fetcher::Wire>()) {}

Inet::~Inet() {
    stopHelper();
}

void Inet::prepare() {
    if (m_helper < 0)
        startHelper();
}

void Inet::trustOnly(const QString &pemFile) {
    m_caFile = pemFile.toLocal8Bit();
}

QString Inet::helperPath() {
    for (const QString &candidate : installlayout::helperCandidates(installlayout::programFolder())) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

bool Inet::startHelper() {
    const QByteArray path = helperPath().toLocal8Bit();
    if (path.isEmpty())
        return false;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // The helper's end becomes its standard input and output (dup2 clears the
    // close-on-exec flag of the copies).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        return false;
    }
    m_socket = pair[0];
    m_helper = pid;
    *m_wire = fetcher::Wire(m_socket, m_socket);
    return true;
}

void Inet::stopHelper(bool hung) {
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    *m_wire = fetcher::Wire();
    if (m_helper < 0)
        return;
    if (hung)
        ::kill(m_helper, SIGKILL);  // a stopped or stuck helper would not see its input close
    // With its input closed the helper ends at once unless it is stuck in a
    // transfer; then it is ended.
    for (int i = 0; i < 100; ++i) {
        const pid_t r = ::waitpid(m_helper, nullptr, WNOHANG);
        if (r == m_helper || (r < 0 && errno != EINTR)) {
            m_helper = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(i < 10 ? 1 : 10));
    }
    ::kill(m_helper, SIGKILL);
    while (::waitpid(m_helper, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_helper = -1;
}

bool Inet::OpenURLs(const QStringList &addresses,
                    const std::function<bool(qsizetype, const QString &)> &take) {
    if (addresses.isEmpty())
        return true;
    if (size_t(addresses.size()) > fetcher::kMaxAddresses ||
        size_t(m_caFile.size()) > fetcher::kMaxTextLength)
        return false;
    std::string request = "batch " + std::to_string(addresses.size()) + ' ' +
                          std::to_string(connectTimeoutMs) + ' ' + std::to_string(totalTimeoutMs) + ' ' +
                          std::to_string(maxRedirects) + ' ' + std::to_string(maxBody) + ' ' +
                          std::to_string(m_caFile.size()) + '\n' + m_caFile.toStdString();
    for (const QString &a : addresses) {
        const QByteArray utf8 = a.toUtf8();
        if (size_t(utf8.size()) > fetcher::kMaxTextLength)
            return false;
        request += lengthPrefixed(utf8);
    }
    if (m_helper < 0 && !startHelper())
        return false;
    // A helper that went away since the last batch is started again, once.
    if (!m_wire->send(request)) {
        stopHelper();
        if (!startHelper() || !m_wire->send(request)) {
            stopHelper();
            return false;
        }
    }

    const int64_t deadline = fetcher::Wire::nowMs() + totalTimeoutMs + kHelperGraceMs;
    qsizetype taken = 0;
    bool refused = false;
    for (;;) {
        std::string line;
        if (!m_wire->line(line, fetcher::kMaxLineLength, deadline))
            break;
        if (line == "end 1" || line == "end 0")
            return line == "end 1" && !refused && taken == addresses.size();
        unsigned long long length = 0;
        if (std::sscanf(line.c_str(), "body %llu", &length) != 1 || length > maxBody || refused ||
            taken >= addresses.size())
            break;
        std::string body;
        if (!m_wire->bytes(size_t(length), body, deadline))
            break;
        const bool ok = take(taken, QString::fromUtf8(body.data(), qsizetype(body.size())));
        if (!ok)
            refused = true;
        else
            ++taken;
        if (!m_wire->send(ok ? "take\n" : "stop\n"))
            break;
    }
    // The helper broke off, hung or said something out of turn: the batch has
    // failed and the next one starts a fresh helper.
    stopHelper(true);
    return false;
}
