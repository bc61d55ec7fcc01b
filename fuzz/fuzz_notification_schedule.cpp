// The reader of the notification schedule file, which anything with the user's rights can write: any bytes
// are refused or read, and a schedule that is read writes back as itself.
#include "platform/notifications/NotificationScheduleFile.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto requests = NotificationScheduleFile::decode(bytes);
    if (!requests)
        return 0;
    for (const NotificationRequest& request : *requests)
        if (!std::get<WeeklyTrigger>(request.trigger).isValid() || request.identifier.isEmpty())
            std::abort();
    const auto again = NotificationScheduleFile::decode(NotificationScheduleFile::encode(*requests));
    if (!again || *again != *requests)
        std::abort();
    return 0;
}
