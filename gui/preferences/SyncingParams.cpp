/*
 * Replaces the setter in a set of page parameters with one that calls the old setter and then
 * schedules a sync.
 */
#include "gui/preferences/SyncingParams.h"

#include "platform/ui/Sync.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

ProfileDetailViewParams syncingParams(ProfileDetailViewParams params, QWidget* page)
{
    // The old setter is copied into the lambda before the assignment replaces it, so the inner
    // call reaches the original instead of itself.
    params.overrideSetting.set = [set = params.overrideSetting.set,
                                  page = QPointer<QWidget>(page)](const UserSettingOptional& record) {
        set(record);
        // Checked after the write, since the page may be destroyed before or during it; the write
        // itself happens either way.
        if (page)
            ui::scheduleSync(page);
    };
    return params;
}

} // namespace kairu
