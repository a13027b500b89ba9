// vt-fetch: the fetch helper of the program. It holds libcurl and OpenSSL, so
// that the window's process doesn't spend its startup loading them: the window
// starts it first thing and hands it the batch once startup asks for it.
// Speaks the protocol of protocol.h on its standard input and output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fetcher/batch.h"
#include "fetcher/protocol.h"

namespace {

// Buffered reads from standard input.
class Input {
public:
    bool line(std::string &out) {
        out.clear();
        for (;;) {
            const size_t nl = m_buf.find('\n');
            if (nl != std::string::npos) {
                out = m_buf.substr(0, nl);
                m_buf.erase(0, nl + 1);
                return true;
            }
            if (m_buf.size() > 256 || !fill())
                return false;
        }
    }
    bool bytes(size_t n, std::string &out) {
        while (m_buf.size() < n)
            if (!fill())
                return false;
        out = m_buf.substr(0, n);
        m_buf.erase(0, n);
        return true;
    }

private:
    bool fill() {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::read(0, chunk, sizeof chunk);
            if (n > 0) {
                m_buf.append(chunk, size_t(n));
                return true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
    }
    std::string m_buf;
};

bool writeAll(const std::string &data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(1, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool readText(Input &in, std::string &out) {
    std::string head;
    char *end = nullptr;
    if (!in.line(head) || head.empty())
        return false;
    const unsigned long long n = std::strtoull(head.c_str(), &end, 10);
    return *end == '\0' && n <= fetcher::kMaxTextLength && in.bytes(size_t(n), out);
}

}  // namespace

int main() {
    fetcher::Batches batches;
    Input in;
    std::string line;
    while (in.line(line)) {
        unsigned long long count = 0, connectMs = 0, totalMs = 0, redirects = 0, maxBody = 0, caLength = 0;
        if (std::sscanf(line.c_str(), "batch %llu %llu %llu %llu %llu %llu", &count, &connectMs, &totalMs,
                        &redirects, &maxBody, &caLength) != 6 ||
            count > fetcher::kMaxAddresses || caLength > fetcher::kMaxTextLength)
            return 2;
        std::string caFile;
        if (!in.bytes(size_t(caLength), caFile))
            return 2;
        std::vector<std::string> addresses(count);
        for (std::string &a : addresses)
            if (!readText(in, a))
                return 2;
        fetcher::Limits limits;
        limits.connectTimeoutMs = long(connectMs);
        limits.totalTimeoutMs = long(totalMs);
        limits.maxRedirects = long(redirects);
        limits.maxBody = size_t(maxBody);

        bool lost = false;  // the window went away mid-batch
        const bool all = batches.run(addresses, limits, caFile, [&](size_t, const std::string &body) {
            std::string answer;
            if (!writeAll("body " + std::to_string(body.size()) + "\n" + body) || !in.line(answer)) {
                lost = true;
                return false;
            }
            return answer == "take";
        });
        if (lost || !writeAll(all ? "end 1\n" : "end 0\n"))
            return 0;
    }
    return 0;
}
