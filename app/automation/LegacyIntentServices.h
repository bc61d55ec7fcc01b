#pragma once

#include "app/automation/FocusTotalReader.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

#include <QList>
#include <memory>

namespace kairu {

class Clock;

// What the older intents' handlers read: the category list the app mirrors into the app group, and the
// shared store. The app and the extensions each give their own.
struct LegacyIntentServices
{
    // The app group's own list when none is given.
    std::shared_ptr<Repository<QList<Project>>> projectsRepository;
    // The app's store (its worker) or an extension's read-only one.
    FocusTotalReader focusTotal;
    const Clock& clock;
};

} // namespace kairu
