// An older intent or a handed-on activity as a caller sends it: a class name on the first line, its
// parameters as a JSON object after it. Any input decodes or is refused with a reason, and what decodes
// travels on unchanged.
#include "app/automation/types/LegacyIntentTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

using namespace kairu;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString className = QString::fromUtf8(bytes.left(lineEnd < 0 ? bytes.size() : lineEnd));
    const QVariantMap parameters =
        lineEnd < 0 ? QVariantMap() : QJsonDocument::fromJson(bytes.mid(lineEnd + 1)).object().toVariantMap();

    const auto intent = legacyIntentFromTransport(className, parameters);
    if (!intent) {
        check(!intent.error().isEmpty());
    } else {
        check((*intent)->className() == className);
        const QVariantMap sent = toTransport(**intent);
        const auto again = legacyIntentFromTransport(className, sent);
        check(again.has_value() && toTransport(**again) == sent);
    }
    const auto activity = userActivityFromTransport(className, parameters);
    check(activity.has_value() || !activity.error().isEmpty());
    return 0;
}
