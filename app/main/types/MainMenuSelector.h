#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/preferences/types/PreferenceMenu.h"

#include <QString>
#include <optional>

namespace kairu {

// The destinations of the main window. Analytics may carry a period kind and Settings a page; two
// destinations are equal when their case and payload are.
class MainMenuSelector
{
public:
    enum class Kind { Tutorial, Analytics, Main, Calendar, Settings, Scratchpad, Account, More };

    static MainMenuSelector Tutorial() { return MainMenuSelector(Kind::Tutorial); }
    static MainMenuSelector Analytics(std::optional<AnalyticsDateRange> range = std::nullopt);
    static MainMenuSelector Main() { return MainMenuSelector(Kind::Main); }
    static MainMenuSelector Calendar() { return MainMenuSelector(Kind::Calendar); }
    static MainMenuSelector Settings(std::optional<PreferenceMenu> page = std::nullopt);
    static MainMenuSelector Scratchpad() { return MainMenuSelector(Kind::Scratchpad); }
    static MainMenuSelector Account() { return MainMenuSelector(Kind::Account); }
    static MainMenuSelector More() { return MainMenuSelector(Kind::More); }

    Kind kind() const { return m_kind; }
    const std::optional<AnalyticsDateRange>& analyticsDateRange() const { return m_range; }
    const std::optional<PreferenceMenu>& preferenceMenu() const { return m_page; }

    // The stored form: the case name; Settings adds ":" and its page (nothing for no page).
    QString rawValue() const;
    // A code per case that ignores the payload.
    QString shortString() const;

    friend bool operator==(const MainMenuSelector&, const MainMenuSelector&) = default;

private:
    explicit MainMenuSelector(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<AnalyticsDateRange> m_range;
    std::optional<PreferenceMenu> m_page;
};

} // namespace kairu
