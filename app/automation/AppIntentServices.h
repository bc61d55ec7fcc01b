#pragma once

#include "app/engine/RunningSessionModel.h"
#include "platform/defaults/Repository.h"

#include <functional>

namespace kairu {

class AsyncSessionTimerServicable;
class Clock;
class DataController;
class Instrumentable;
class IntentionPromptable;
class KairuSyncable;
class ProjectService;
class SessionMachineService;
class Scheduler;
class SessionTaskQueryServiceable;

// The app's services an intent reaches, as the composition root holds them.
struct AppIntentServices
{
    AsyncSessionTimerServicable& asyncSessionTimerService;
    Instrumentable& instr;
    SessionMachineService& sessionMachine;
    ProjectService& projectService;
    SessionTaskQueryServiceable& sessionTaskQueryService;
    KairuSyncable& kairuSync;
    // The snapshot the widgets show, in the app group.
    Repository<RunningSessionModel>& runningSessionModelRepository;
    // Asks the user for a new intention.
    IntentionPromptable& intentionPrompt;
    Scheduler& scheduler;
    const Clock& clock;
    // Its worker answers the reads of stored sessions.
    DataController& dataController;
};

// Asked anew at every step of an intent, never kept across a wait: what was true before a command may be
// gone after it.
using AppIntentServicesProvider = std::function<AppIntentServices()>;

} // namespace kairu
