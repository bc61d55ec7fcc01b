/*
 * Looks up the phone page's address on the first call and returns that same object from then on.
 */
#include "app/design/PhoneAppURL.h"

#include "Environment/ProcessEnvironment.h"
#include "app/design/Constant.h"

namespace kairu {

const QUrl& phoneAppURL()
{
    static const QUrl url =
        webLinkFromSetting(ProcessEnv::infoValue(QStringLiteral("PHONE_APP_URL")), "PHONE_APP_URL");
    return url;
}

} // namespace kairu
