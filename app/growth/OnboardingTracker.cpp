/*
 * Reads the checklist table from a Qt resource, decodes it into sections and shares one tracker
 * across the process. The resource is read once; shared() builds its tracker from it on demand,
 * under the same lock that setShared() takes.
 */
#include "app/growth/OnboardingTracker.h"

#include "platform/codable/Json.h"

#include <QFile>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace; the static library would otherwise drop the table.
static void initOnboardingResources()
{
    Q_INIT_RESOURCE(kairu_onboarding);
}

namespace kairu {

namespace {

std::mutex trackerLock;
std::shared_ptr<OnboardingTracker> trackerInstance;

} // namespace

QByteArray OnboardingJSON()
{
    static const QByteArray json = [] {
        // The resource must be registered before the file is opened. A failed open is cached as an
        // empty array.
        initOnboardingResources();
        QFile file(QStringLiteral(":/kairu/growth/onboarding-checklist.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return json;
}

std::shared_ptr<OnboardingTracker> OnboardingTracker::shared()
{
    const std::lock_guard lock(trackerLock);
    if (!trackerInstance)
        trackerInstance = std::make_shared<OnboardingTracker>();
    return trackerInstance;
}

void OnboardingTracker::setShared(std::shared_ptr<OnboardingTracker> tracker)
{
    const std::lock_guard lock(trackerLock);
    // Callers holding the old tracker keep it alive. After a null pointer, the next shared()
    // builds a new one.
    trackerInstance = std::move(tracker);
}

OnboardingTracker::OnboardingTracker() : OnboardingTracker(OnboardingJSON()) {}

OnboardingTracker::OnboardingTracker(const QByteArray& json)
    : onboardingItems(decoder().decode<QList<OnboardingSection>>(json).value_or(QList<OnboardingSection>()))
{
}

} // namespace kairu
