#include "app/main/types/MainMenuSelector.h"

namespace kairu {

MainMenuSelector MainMenuSelector::Analytics(std::optional<AnalyticsDateRange> range)
{
    MainMenuSelector selector(Kind::Analytics);
    selector.m_range = std::move(range);
    return selector;
}

MainMenuSelector MainMenuSelector::Settings(std::optional<PreferenceMenu> page)
{
    MainMenuSelector selector(Kind::Settings);
    selector.m_page = page;
    return selector;
}

QString MainMenuSelector::rawValue() const
{
    switch (m_kind) {
    case Kind::Tutorial:
        return QStringLiteral("Tutorial");
    case Kind::Analytics:
        return QStringLiteral("Analytics");
    case Kind::Main:
        return QStringLiteral("Main");
    case Kind::Calendar:
        return QStringLiteral("Calendar");
    case Kind::Settings:
        return QStringLiteral("Settings:") + (m_page ? toString(*m_page) : QString());
    case Kind::Scratchpad:
        return QStringLiteral("Scratchpad");
    case Kind::Account:
        return QStringLiteral("Account");
    case Kind::More:
        break;
    }
    return QStringLiteral("More");
}

QString MainMenuSelector::shortString() const
{
    switch (m_kind) {
    case Kind::Tutorial:
        return QStringLiteral("TUT");
    case Kind::Analytics:
        return QStringLiteral("LOG");
    case Kind::Main:
        return QStringLiteral("MAIN");
    case Kind::Calendar:
        return QStringLiteral("CAL");
    case Kind::Settings:
        return QStringLiteral("STG");
    case Kind::Scratchpad:
        return QStringLiteral("NOTE");
    case Kind::Account:
        return QStringLiteral("ACC");
    case Kind::More:
        break;
    }
    return QStringLiteral("Mr");
}

} // namespace kairu
