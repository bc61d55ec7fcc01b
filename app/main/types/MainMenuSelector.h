#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/preferences/types/PreferenceMenu.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The destinations of the main window. Analytics may carry a period kind and Settings a page; two
// destinations are equal when their case and payload are. The raw value is stored under "page" of the
// pagination activity and read back from there and from URL routes.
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

    // Accepts any text: one that names no destination gives Main. A parsed Settings always has a page
    // (General when none is named) and a parsed Analytics a period kind (daily when none is named).
    static MainMenuSelector fromRawValue(const QString& raw);

    Kind kind() const { return m_kind; }
    const std::optional<AnalyticsDateRange>& analyticsDateRange() const { return m_range; }
    const std::optional<PreferenceMenu>& preferenceMenu() const { return m_page; }

    // The stored form: the case name; Settings adds ":" and its page (nothing for no page). The period kind
    // of Analytics is never written.
    QString rawValue() const;
    // The title key, except that Settings also carries its page.
    QString id() const;
    // The title as a localisation key.
    QString label() const;
    QString iconName() const;
    // A code per case that ignores the payload; the tab bar lights an entry by it.
    QString shortString() const;
    bool isSettings() const { return m_kind == Kind::Settings; }

    // Every destination once, Analytics without a period kind and Settings on General. Assignable, like the
    // static variable it stands for.
    static QList<MainMenuSelector>& allCases();
    // The lists the compact menu selector chooses from.
    static const QList<MainMenuSelector>& main();
    static const QList<MainMenuSelector>& doublePaneMain();
    static const QList<MainMenuSelector>& workingMenu();
    static const QList<MainMenuSelector>& restMenu();

    friend bool operator==(const MainMenuSelector&, const MainMenuSelector&) = default;
    // Equal destinations hash alike: the case and, for the two payload cases, whether a payload is present
    // and its raw text. Found through the argument only, so it hides no other qHash.
    friend size_t qHash(const MainMenuSelector& selector, size_t seed = 0) { return selector.hash(seed); }

private:
    size_t hash(size_t seed) const;

    explicit MainMenuSelector(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<AnalyticsDateRange> m_range;
    std::optional<PreferenceMenu> m_page;
};

} // namespace kairu
