#pragma once

#include "app/account/AccountSettingOptional.h"

#include <QString>
#include <optional>

namespace kairu {

// Changes one text field of the account setting the way every change of this device goes: as an event
// of the log, whose commit updates the stored setting. The event log implements it; a failure is logged
// there.
class AccountSettingEditable
{
public:
    virtual ~AccountSettingEditable() = default;
    virtual void editAccountSetting(std::optional<QString> AccountSettingOptional::*property,
                                    const QString& value) = 0;
};

} // namespace kairu
