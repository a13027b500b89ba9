// vt-fetch: the fetch helper of the program. It holds libcurl and OpenSSL, so
// that the window's process doesn't spend its startup loading them: the window
// starts it first thing and hands it the batch once startup asks for it.
// Speaks the protocol of protocol.h on its standard input and output.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fetcher/batch.h"
#include "fetcher/protocol.h"
#include "fetcher/wire.h"

namespace {

bool readText(fetcher::Wire &in, std::string &out) {
    std::string head;
    char *end = nullptr;
    if (!in.line(head, fetcher::kMaxLineLength) || head.empty())
        return false;
    const unsigned long long n = std::strtoull(head.c_str(), &end, 10);
    return *end == '\0' && n <= fetcher::kMaxTextLength && in.bytes(size_t(n), out);
}

}  // namespace

int main() {
    fetcher::Batches batches;
    // Standard input and output are the two ends of one socket.
    fetcher::Wire in(0, 1);
    std::string line;
    while (in.line(line, fetcher::kMaxLineLength)) {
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
            if (!in.send("body " + std::to_string(body.size()) + "\n" + body) ||
                !in.line(answer, fetcher::kMaxLineLength)) {
                lost = true;
                return false;
            }
            return answer == "take";
        });
        if (lost || !in.send(all ? "end 1\n" : "end 0\n"))
            return 0;
    }
    return 0;
}
