// The desktop-entry reader, which reads files any installed package or the user may write: any bytes are
// refused or read into an entry with a name.
#include "platform/desktopapps/DesktopEntryParser.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto entry = DesktopEntryParser::parse(bytes, QStringLiteral("fuzz"), {"de_DE", "de"});
    if (entry && entry->name.isEmpty())
        std::abort();
    if (!entry && entry.error().isEmpty())
        std::abort();
    DesktopEntryParser::execProgram(QString::fromUtf8(bytes));
    return 0;
}
