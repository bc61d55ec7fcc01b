/*
 * Builds the event controller from the stored sync position and actor id, and from the newest id
 * in the event log.
 */
#include "app/sync/MakeEventController.h"

#include "app/store/AppGroup.h"
#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/SyncLog.h"

namespace kairu {

std::unique_ptr<EventController> makeEventController(DataController& dataController, const Clock& clock,
                                                     QObject* parent)
{
    auto lastLogged = EventSourceDBStorage::lastLocalEventId(dataController.context());
    if (!lastLogged)
        qCWarning(lcSync).noquote()
            << "The event log could not be read; the clock resumes from the sync position:"
            << lastLogged.error().localizedDescription();
    // A failed read becomes an empty string here, so an unreadable log does not keep the
    // controller from being made.
    return std::make_unique<EventController>(syncMetadataRepository(), actorIdRepository(), clock,
                                             lastLogged.value_or(QString()), parent);
}

} // namespace kairu
