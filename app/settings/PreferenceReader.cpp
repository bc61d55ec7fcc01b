/*
 * Turns raw values of a defaults domain into typed preferences, replacing whatever is missing or
 * unusable with a fixed fallback. Bool reads first ask strictBoolWhenMissing which rule the key
 * follows; the other reads convert, then check the range or the text before returning. Nothing is
 * cached, so each call goes back to the domain. The reader shares ownership of the domain but
 * holds the clock by reference, so the clock must outlive it.
 */
#include "app/settings/PreferenceReader.h"

#include "app/settings/PrefKey.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace kairu {

namespace {

// 8 × 3,600 seconds.
constexpr qint64 kLongBreakFallbackSeconds = 28'800;
constexpr int kShortestCalendarDuration = 6;
// One below the shortest accepted value, so a stored 5 and a missing key both come out as 5.
constexpr int kCalendarDurationFallback = 5;

} // namespace

PreferenceReader::PreferenceReader(std::shared_ptr<const UserDefaults> defaults, const Clock& clock)
    : m_defaults(std::move(defaults)), m_clock(clock)
{
}

std::optional<bool> PreferenceReader::strictBoolWhenMissing(const QString& key)
{
    // Built once on first use and only read afterwards. Adding a key here changes how its existing
    // data reads: a stored number or text stops being converted and gives the value listed.
    static const QHash<QString, bool> strict = {
        {QStringLiteral("askTwiceBeforeClosingApp"), false},
        {QStringLiteral("filterRecentNotesByActiveCategory"), false},
        {QStringLiteral("filterRecentNotesFromBreak"), false},
        {PrefKey::showTaskOnMenuBar, false},
        {PrefKey::showCategoryOnMenuBar, true},
        {PrefKey::showDurationOnMenuBar, true},
        {PrefKey::showTotalFocusTimeTodayOnMenubar, true},
        {QStringLiteral("automaticallyFocusOnIntentionFieldWhenChoosingCategory"), true},
        {QStringLiteral("useCalendarDurationWhenStartingSessionFromCalendar"), false},
        {PrefKey::alwaysShowLiveActivities, true},
        {PrefKey::enableWindowTracker, false},
        {PrefKey::keepScreenTurnedOn, false},
    };
    const auto it = strict.constFind(key);
    if (it == strict.constEnd())
        return std::nullopt;
    return *it;
}

bool PreferenceReader::boolPreference(const QString& key) const
{
    // Tests whether the optional holds something, not the Bool inside it: showTaskOnMenuBar yields
    // an optional holding false and still takes this branch.
    if (const auto whenMissing = strictBoolWhenMissing(key)) {
        const QVariant stored = m_defaults->object(key);
        // A missing key has no Bool type either, so it takes the same path as a wrong type. The
        // text "false" under showCategoryOnMenuBar therefore reads as true, that key's missing
        // value.
        return stored.typeId() == QMetaType::Bool ? stored.toBool() : *whenMissing;
    }
    return m_defaults->boolForKey(key);
}

qint64 PreferenceReader::integerPreference(const QString& key) const
{
    return m_defaults->integerForKey(key);
}

int PreferenceReader::defaultCalendarDurationMinute() const
{
    const qint64 stored = m_defaults->integerForKey(PrefKey::defaultCalendarDurationMinute);
    // Checked while still 64 bits wide, so the cast below cannot wrap: 3,000,000,000 gives 5, 6
    // gives 6, and the 0 of a missing key gives 5.
    if (stored < kShortestCalendarDuration || stored > std::numeric_limits<int>::max())
        return kCalendarDurationFallback;
    return int(stored);
}

QDateTime PreferenceReader::lastOpenTimestamp() const
{
    const double msecs = m_defaults->doubleForKey(PrefKey::lastOpenTimestamp) * 1000.0;
    // Beyond what a date can hold (or not a number): treat as never opened rather than overflow.
    if (!std::isfinite(msecs) || std::abs(msecs) > 8.0e15)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // The cast drops fractions of a millisecond; a stored 1.5 becomes 1500 ms after the epoch. It
    // is defined only because the check above has bounded the value.
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
}

QDateTime PreferenceReader::lastLongBreakDate() const
{
    if (auto date = m_defaults->dateForKey(QStringLiteral("lastLongBreakDate")))
        return *date;
    // Computed from the clock on each call, so without a stored date the result moves forward with
    // time.
    return m_clock.now().addSecs(-kLongBreakFallbackSeconds);
}

std::optional<QString> PreferenceReader::defaultCalendarIdentifier() const
{
    return m_defaults->stringForKey(PrefKey::defaultCalendarIdentifier);
}

KairuTheme PreferenceReader::preferredTheme(const UserDefaults& defaults)
{
    const auto text = defaults.stringForKey(PrefKey::preferredTheme);
    // Two fallbacks meet here: no text at all, and a text such as "Dark" that matches no raw
    // value.
    return text ? KairuThemeFromString(*text).value_or(KairuTheme::system) : KairuTheme::system;
}

QString PreferenceReader::analyticsSelectedIndex() const
{
    return m_defaults->stringForKey(PrefKey::analyticsSelectedIndex).value_or(QStringLiteral("Calendar"));
}

QMap<QString, bool> PreferenceReader::boolMap(const QString& key) const
{
    const QVariant stored = m_defaults->object(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    // Broken JSON or a top-level array yields an empty object here, so the loop simply finds
    // nothing.
    const QJsonObject object = QJsonDocument::fromJson(stored.toByteArray()).object();
    QMap<QString, bool> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isBool())
            map.insert(it.key(), it.value().toBool());
    return map;
}

} // namespace kairu
