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

} // namespace kairu
