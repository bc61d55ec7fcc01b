#pragma once

#include "app/design/TextFieldInteger.h"
#include "app/preferences/SettingCustomizableParams.h"

#include <QList>

namespace kairu {

class Instrumentable;

// The Session page of the profile editor: what each of its rows edits, and its reset.
namespace SessionSettingRows {

// One whole number of minutes and the closed range the page allows for it.
struct IntegerRow
{
    UserSettingKeyPath<qint64> keyPath;
    QString title;
    IntegerRange range;
};

// The session, short break, long break and long-break threshold, in the page's order.
const QList<IntegerRow>& integerRows();
// The breath counts offered, 0 to 8.
const QList<qint64>& breathChoices();
// "SetBreathe" with the count picked.
void trackBreathChange(Instrumentable& instr, qint64 total);
// Sets the five fields to the built-in values, one write of the whole record per field, in the page's order;
// every other field stays as it is.
void resetToDefault(const SettingOverridesBinding& overrides);

} // namespace SessionSettingRows

} // namespace kairu
