// The reader of event records, as the log stores them and the server relays them: any JSON object reads as a
// record, and a record that writes reads back as itself.
#include "app/sync/types/EventSource.h"

#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const EventSource event = eventSourceFromJson(document.object());
    const auto written = eventSourceToJson(event);
    if (written && !(eventSourceFromJson(*written) == event))
        std::abort();
    return 0;
}
