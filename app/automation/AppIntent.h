#pragma once

#include "app/automation/IntentResult.h"

#include <QFuture>
#include <QString>

namespace kairu {

// One command or question that scripts, launchers and widgets run without the window. Made with its
// parameters already checked, performed once on the GUI thread, then dropped.
class AppIntent
{
public:
    virtual ~AppIntent() = default;
    // The localisation key of its name, such as "$start_session".
    virtual QString title() const = 0;
    virtual QFuture<IntentOutcome> perform() = 0;
};

} // namespace kairu
