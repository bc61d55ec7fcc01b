// The request head the filtering proxy reads from any program on this machine: any bytes are refused, or read
// into a CONNECT with a port or an http request with an origin-form path, and judged by the rules without
// a crash.
#include "platform/webfilter/HostRules.h"
#include "platform/webfilter/HttpRequestHead.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype length = HttpRequestHead::headLength(bytes);
    if (length < -1 || length > bytes.size())
        std::abort();
    if (length < 0)
        return 0;
    const auto head = HttpRequestHead::parse(bytes.first(length));
    if (!head)
        return 0;
    if (head->host.isEmpty() || head->port == 0)
        std::abort();
    if (!head->isConnect() && !head->originForm.startsWith('/'))
        std::abort();
    const QByteArray forwarded = head->forwarded();
    if (!forwarded.endsWith("Connection: close\r\n\r\n") || forwarded.count("\r\n\r\n") != 1)
        std::abort();
    static const HostRules rules = HostRules::fromList(HostRules::Mode::deny, QStringLiteral("example.com"));
    rules.refuses(head->host);
    return 0;
}
