#pragma once

#include <QObject>
#include <memory>

namespace kairu {

class Clock;
class DataController;
class EventController;

// The process's event controller: actor id ("actorId") and sync position ("syncMetadata") from the standard
// defaults, the clock resumed after the newest id in the store's event log. Build it once, on the GUI
// thread, after the store is open. A log that cannot be read is logged and the sync position alone is used.
std::unique_ptr<EventController> makeEventController(DataController& dataController, const Clock& clock,
                                                     QObject* parent = nullptr);

} // namespace kairu
