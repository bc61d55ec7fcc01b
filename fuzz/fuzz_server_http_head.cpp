// The request-head reader both listeners use before anything else sees a request.
#include "server/HttpHead.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype length = headLength(bytes);
    // A length of -1 means there is no head to parse. Any other length must lie within the input,
    // because first() below takes that many bytes of it.
    if (length < -1 || length > bytes.size())
        std::abort();
    if (length < 0)
        return 0;
    if (const auto head = parseHttpHead(QByteArrayView(bytes).first(length))) {
        if (head->method.isEmpty() || head->target.isEmpty())
            std::abort();
        // Names must come out lower-cased and values trimmed: "Host: a " has to give "host" and
        // "a".
        for (const auto& [name, value] : head->fields)
            if (name.isEmpty() || name != name.toLower() || value != value.trimmed())
                std::abort();
    }
    return 0;
}
