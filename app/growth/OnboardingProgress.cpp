/*
 * Works out how much of a checklist section is done by counting the stages whose ids are in a
 * fixed set.
 */
#include "app/growth/OnboardingProgress.h"

#include <QSet>

namespace kairu {

bool isOnboardingStageCompleted(const QString& stageId)
{
    static const QSet<QString> completed{QStringLiteral("OPEN_KAIRU_APP"),
                                         QStringLiteral("FINISHED_ONBOARDING"), QStringLiteral("1_SESSION"),
                                         QStringLiteral("5_SESSION")};
    return completed.contains(stageId);
}

float onboardingProgress(const OnboardingSection& section)
{
    // Without this, an empty section would divide 0 by 0 and give NaN.
    if (section.stages.isEmpty())
        return 0;
    qsizetype done = 0;
    for (const OnboardingItem& stage : section.stages)
        done += isOnboardingStageCompleted(stage.id) ? 1 : 0;
    // Integer division would give 0 for 2 of 4; this gives 0.5.
    return float(double(done) / double(section.stages.size()));
}

} // namespace kairu
