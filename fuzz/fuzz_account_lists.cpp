// The decoders of the account's list replies: the newsletters and the user's device tokens. Whatever the
// bytes, a list decodes whole or not at all, and a decoded one writes back to the same list.
#include "app/account/Newsletter.h"
#include "app/account/RequestPayloads.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

namespace {

template <typename T> void roundTripList(const QByteArray& bytes)
{
    const auto decoded = decoder().decode<QList<T>>(bytes);
    if (!decoded)
        return;
    const auto again = encoder().encode(*decoded).and_then(
        [](const QByteArray& b) { return decoder().decode<QList<T>>(b); });
    if (!again || !(*again == *decoded))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTripList<Newsletter>(bytes);
    roundTripList<UserDeviceToken>(bytes);
    return 0;
}
