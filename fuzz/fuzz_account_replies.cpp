// The decoders of the account's server replies: the error body, the user, the login reply and the token
// refresh reply. Whatever the bytes, a reply decodes whole or not at all, and a decoded one writes back to
// the same value.
#include "app/account/RequestPayloads.h"
#include "app/account/types/ServerErrorPayload.h"
#include "app/account/types/User.h"
#include "app/account/types/UserDTO.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

namespace {

template <typename T> void roundTrip(const QByteArray& bytes)
{
    const auto decoded = decoder().decode<T>(bytes);
    if (!decoded)
        return;
    const auto again =
        encoder().encode(*decoded).and_then([](const QByteArray& b) { return decoder().decode<T>(b); });
    if (!again || !(*again == *decoded))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip<ServerErrorPayload>(bytes);
    roundTrip<User>(bytes);
    roundTrip<UserDTO>(bytes);
    roundTrip<RefreshTokenPayload>(bytes);
    return 0;
}
