#pragma once

#include "app/engine/SessionStatus.h"
#include "app/model/record/RecordFields.h"

#include <QDateTime>

namespace kairu {

// What was running when the user abandoned it, and when: enough to put the timer back.
struct AbandonSessionStatusUndoModel
{
    QDateTime date;
    SessionStatus sessionStatus;

    static constexpr auto jsonFields()
    {
        using M = AbandonSessionStatusUndoModel;
        return std::tuple{field("date", &M::date), field("sessionStatus", &M::sessionStatus)};
    }
    KAIRU_RECORD_EQUALITY(AbandonSessionStatusUndoModel)
};

} // namespace kairu
