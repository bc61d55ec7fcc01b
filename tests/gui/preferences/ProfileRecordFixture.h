#pragma once

#include "app/preferences/ProfileDetailViewParams.h"
#include "gui/design/ControlFixture.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

namespace kairu::test {

// A profile's working overrides held the way the profile editor holds them, with the time the controls
// animate on and the theme they draw in: the pages and rows built over `params()` leave what they write in
// `record`, and each write is noted in `log`.
struct ProfileRecordFixture
{
    VirtualAnimator time;
    ThemeFixture theme;
    UserSettingOptional record;
    QStringList log;

    ProfileDetailViewParams params(const UserSettingOptional& defaults = {}, bool isDefault = false)
    {
        return {defaults,
                record,
                {[this] { return record; },
                 [this](const UserSettingOptional& value) {
                     record = value;
                     log << u"write"_qs;
                 }},
                isDefault};
    }

    // A page rebuilds its rows from a change a few rounds deep: layouts, posted events and the rows it let
    // go.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            ui::flush();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace kairu::test
