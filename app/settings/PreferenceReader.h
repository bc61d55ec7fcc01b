#pragma once

#include "app/settings/KairuTheme.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"

#include <QMap>
#include <QString>
#include <memory>

namespace kairu {

// Reads stored preferences the way the app state loads them: each kind of key has its own rule for a value
// that is missing or of another type, and no read fails.
class PreferenceReader
{
public:
    PreferenceReader(std::shared_ptr<const UserDefaults> defaults, const Clock& clock);

    // The menu-bar, notes-filter, calendar, live-activity, window-tracker and screen keys take a stored Bool
    // only (a text "false" reads as the key's missing value); every other key converts numbers and texts and
    // reads false when missing.
    bool boolPreference(const QString& key) const;
    // Whether a key takes a stored Bool only, and its value when missing; nothing for converting keys.
    static std::optional<bool> strictBoolWhenMissing(const QString& key);

    // Converting integer reading; 0 when missing.
    qint64 integerPreference(const QString& key) const;
    // The stored number when it is 6 or more, otherwise 5.
    int defaultCalendarDurationMinute() const;
    // "lastOpenTimestamp": seconds since 1970 (a missing key is 1 January 1970).
    QDateTime lastOpenTimestamp() const;
    // "lastLongBreakDate": a stored date only; otherwise eight hours before now.
    QDateTime lastLongBreakDate() const;
    // "defaultCalendarIdentifier": a text, or nothing.
    std::optional<QString> defaultCalendarIdentifier() const;
    // "preferredTheme": a raw value of the theme (letter case counts); anything else is system.
    KairuTheme preferredTheme() const { return preferredTheme(*m_defaults); }
    static KairuTheme preferredTheme(const UserDefaults& defaults);
    // "analyticsSelectedIndex": the text naming the analytics view (a stored number reads as its digits);
    // "Calendar" when missing.
    QString analyticsSelectedIndex() const;

    // A stored variant text: the second or third raw value gives that case, anything else the first case.
    template <TextEnum E> E variant(const QString& key) const
    {
        const auto text = m_defaults->stringForKey(key);
        return text ? enumFromString<E>(*text).value_or(enumAllCases<E>().first())
                    : enumAllCases<E>().first();
    }

    // A collection the app state decodes itself; empty when missing, not data or not decoding.
    template <typename T> T jsonCollection(const QString& key) const
    {
        return parseDefaultsData<T>(*m_defaults, key).value_or(T{});
    }

    // A map of Bools stored as JSON data: the entries that are Bool, the others dropped; empty when missing
    // or not an object. One bad entry written by another program costs only itself.
    QMap<QString, bool> boolMap(const QString& key) const;

private:
    std::shared_ptr<const UserDefaults> m_defaults;
    const Clock& m_clock;
};

} // namespace kairu
