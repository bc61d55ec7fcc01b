/*
 * Holds the table of minute settings with their allowed ranges, the breath choices, and the reset
 * that puts these settings back to the built-in values. The reset walks the same table, so a row
 * added there is reset as well, while the breath count has no table row and is appended by hand.
 */
#include "app/preferences/SessionSettingRows.h"

#include "app/growth/types/Instrumentable.h"

namespace kairu {

const QList<SessionSettingRows::IntegerRow>& SessionSettingRows::integerRows()
{
    static const QList<IntegerRow> rows{
        {&UserSettingOptional::sessionDuration, QStringLiteral("$session_duration_min"), {5, 240}},
        {&UserSettingOptional::shortRestDuration, QStringLiteral("$short_break_min"), {1, 60}},
        {&UserSettingOptional::longRestDuration, QStringLiteral("$long_break_min"), {1, 240}},
        {&UserSettingOptional::longRestIfFocusDurationMoreThan,
         QStringLiteral("$long_break_after_focus_min"),
         {30, 480}}};
    return rows;
}

const QList<qint64>& SessionSettingRows::breathChoices()
{
    static const QList<qint64> choices{0, 1, 2, 3, 4, 5, 6, 7, 8};
    return choices;
}

void SessionSettingRows::trackBreathChange(Instrumentable& instr, qint64 total)
{
    instr.track(UsageInstrumentation::EventName::SetBreathe, QVariantMap{{QStringLiteral("total"), total}});
}

void SessionSettingRows::resetToDefault(const SettingOverridesBinding& overrides)
{
    const UserSettingOptional& builtIn = userDefaultSettingOptional();
    QList<UserSettingKeyPath<qint64>> fields;
    for (const IntegerRow& row : integerRows())
        fields << row.keyPath;
    fields << &UserSettingOptional::totalBreath;
    for (UserSettingKeyPath<qint64> field : fields) {
        // Read afresh on each pass because set replaces the whole record: starting again from a
        // copy taken before the loop would undo the fields already reset.
        UserSettingOptional record = overrides.get();
        record.*field = builtIn.*field;
        overrides.set(record);
    }
}

} // namespace kairu
