// A link of the app's scheme from anywhere (a script, a browser, another app): any text reads without a
// crash, and whatever is accepted keeps to the limits a route relies on; no callback can reach the app
// itself.
#include "app/automation/URLSchemeHandlers.h"
#include "app/automation/types/MenuPathNormalization.h"
#include "app/automation/types/URLSchemeRequest.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool allowedCallback(const std::optional<QUrl>& url)
{
    if (!url)
        return true;
    const QString scheme = url->scheme().toLower();
    return url->isValid() && (scheme == u"https" || scheme == u"http" || scheme == u"shortcuts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const URLSchemeRules rules{QStringLiteral("kairu"),
                               {QStringLiteral("shortcuts"), QStringLiteral("kairu")}};
    const QUrl url(text);
    normalizedPathToMenuRawValue(url.path());
    const auto request = URLSchemeRequest::parse(url, rules);
    const URLSchemeCallbacks callbacks = request ? request->callbacks : request.error().callbacks;
    check(allowedCallback(callbacks.success) && allowedCallback(callbacks.error));
    check(allowedCallback(callbackFor(callbacks, tl::unexpected(text))));
    if (!request) {
        check(!request.error().reason.isEmpty());
        return 0;
    }
    const auto& params = request->params;
    check(params.intent.value_or(QString()).toUcs4().size() <= 500);
    check(params.notes.value_or(QString()).toUcs4().size() <= 10'000);
    check(params.categoryId.value_or(QString()).size() <= 128);
    check(!params.durationSecond || (*params.durationSecond >= 60 && *params.durationSecond <= 10'080 * 60));
    check(request->intent != URLSchemeRequest::Intent::navigate || request->destination.has_value());
    return 0;
}
