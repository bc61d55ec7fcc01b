/*
 * Fills the one record that the mock's add, update and delete calls return, using a single clock
 * reading for both dates so that it spans no time.
 */
#include "app/store/MockMainActorSessionTaskCoreDataRepository.h"

#include "platform/time/Clock.h"

namespace kairu {

MockMainActorSessionTaskCoreDataRepository::MockMainActorSessionTaskCoreDataRepository(const Clock& clock)
{
    const QDateTime now = clock.now();
    sessionTaskStruct.name = QLatin1StringView("");
    sessionTaskStruct.notes = QLatin1StringView("");
    sessionTaskStruct.startDate = now;
    sessionTaskStruct.endDate = now;
    sessionTaskStruct.type = SessionTaskType::endEarly;
}

} // namespace kairu
