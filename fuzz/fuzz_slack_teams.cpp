// The decoder of the server's Slack team list. Whatever the bytes, the list decodes whole or not at all, and
// a decoded one writes back to the same list.
#include "app/guards/types/SlackSchema.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = decoder().decode<QList<SlackSchema>>(bytes);
    if (!decoded)
        return 0;
    const auto again = encoder().encode(*decoded).and_then(
        [](const QByteArray& b) { return decoder().decode<QList<SlackSchema>>(b); });
    if (!again || !(*again == *decoded))
        std::abort();
    return 0;
}
