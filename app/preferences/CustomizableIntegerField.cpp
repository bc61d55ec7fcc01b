#include "app/preferences/CustomizableIntegerField.h"

namespace kairu {

TextFieldIntegerParams customizableIntegerParams(const SettingCustomizableParams<qint64>& params,
                                                 const IntegerRange& range)
{
    TextFieldIntegerParams integer;
    integer.rangeBetween = range;
    integer.onValueChange = [params](qint64 value) { params.store(value); };
    // A default profile synced from elsewhere may hold a number this range refuses; the field would clamp
    // it anyway, and it must never be handed a default outside its range.
    integer.defaultValue = range.clamped(params.inheritedValue());
    return integer;
}

} // namespace kairu
