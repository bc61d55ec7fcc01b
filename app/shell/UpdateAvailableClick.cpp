/*
 * Resolves the configured release page and passes it to the link opener. A missing setting becomes
 * an empty address, so both cases end in the same log line.
 */
#include "app/shell/UpdateAvailableClick.h"

#include "Environment/ProcessEnvironment.h"
#include "app/model/LinkOpener.h"

#include <QLoggingCategory>

namespace kairu {

void openReleasePage(const QString& address)
{
    if (address.isEmpty()) {
        qCInfo(lcLinkOpener) << "This build names no release page (RELEASE_PAGE_URL)";
        return;
    }
    openURL(address);
}

void onUpdateAvailableClick()
{
    openReleasePage(ProcessEnv::infoValue(QStringLiteral("RELEASE_PAGE_URL")).value_or(QString()));
}

} // namespace kairu
