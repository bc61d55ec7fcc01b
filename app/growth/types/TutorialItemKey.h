#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The tutorial tips, in the order the tutorial offers them.
enum class TutorialItemKey {
    setIntention,
    changeStartDate,
    stopWorking,
    takeABreak,
    continueSessionFromBreak,
    changeCategory,
    changeIntention,
    scheduleSessionAfterBreak,
    repeatSession,
    changeReportPeriod,
    miniPlayer
};
KAIRU_ENUM_TEXT(TutorialItemKey, {TutorialItemKey::setIntention, "setIntention"},
                {TutorialItemKey::changeStartDate, "changeStartDate"},
                {TutorialItemKey::stopWorking, "stopWorking"}, {TutorialItemKey::takeABreak, "takeABreak"},
                {TutorialItemKey::continueSessionFromBreak, "continueSessionFromBreak"},
                {TutorialItemKey::changeCategory, "changeCategory"},
                {TutorialItemKey::changeIntention, "changeIntention"},
                {TutorialItemKey::scheduleSessionAfterBreak, "scheduleSessionAfterBreak"},
                {TutorialItemKey::repeatSession, "repeatSession"},
                {TutorialItemKey::changeReportPeriod, "changeReportPeriod"},
                {TutorialItemKey::miniPlayer, "miniPlayer"})

// The popup of a tip: its title and description, both localisation keys.
struct PopupMeta
{
    QString title;
    QString description;
    friend bool operator==(const PopupMeta&, const PopupMeta&) = default;
};

// "$tutorial_" and the tip's name in snake case; the description adds "_description".
PopupMeta meta(TutorialItemKey key);

} // namespace kairu
