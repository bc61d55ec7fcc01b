#include "app/preferences/CustomizableIntegerField.h"

namespace kairu {

TextFieldIntegerParams customizableIntegerParams(const SettingCustomizableParams<qint64>& params,
                                                 const IntegerRange& range)
{
    TextFieldIntegerParams integer;
    integer.rangeBetween = range;
    // A number the profile already holds is not written again: the field also reports the stored value it
    // was made to show.
    integer.onValueChange = [params](qint64 value) {
        if (params.overrides().*params.keyPath != value)
            params.store(value);
    };
    // A default profile synced from elsewhere may hold a number this range refuses; the field would clamp
    // it anyway, and it must never be handed a default outside its range.
    integer.defaultValue = range.clamped(params.inheritedValue());
    return integer;
}

} // namespace kairu
