/*
 * Builds destination values, converts them to and from text, and supplies the fixed lists that
 * menus choose from. A table indexed by Kind holds the texts, and the two factories with payloads
 * fill one optional field each, leaving the other empty so that the defaulted equality works. Text
 * conversion is not symmetric: rawValue() omits the Analytics period kind, while fromRawValue()
 * puts one in.
 */
#include "app/main/types/MainMenuSelector.h"

#include <QHashFunctions>

namespace kairu {

namespace {

struct CaseTexts
{
    const char* raw;
    const char* title;
    const char* icon;
    const char* shortCode;
};

// In declaration order of the cases. Settings' raw value and id gain ":" and the page.
constexpr CaseTexts kTexts[] = {
    {"Tutorial", "$tutorial", "book-open", "TUT"},   {"Analytics", "$report", "bar-chart-2", "LOG"},
    {"Main", "$session", "clock", "MAIN"},           {"Calendar", "$calendar", "calendar", "CAL"},
    {"Settings", "$preferences", "settings", "STG"}, {"Scratchpad", "$notes", "edit", "NOTE"},
    {"Account", "$account", "user", "ACC"},          {"More", "$more", "more-horizontal", "Mr"},
};

const CaseTexts& textsOf(MainMenuSelector::Kind kind)
{
    // The enum value is the array index with no bounds check, so a new Kind needs its row at the
    // same position in kTexts.
    return kTexts[int(kind)];
}

// The pieces of `text` between colons, empty ones left out.
QStringList colonPieces(const QString& text)
{
    return text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace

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

MainMenuSelector MainMenuSelector::fromRawValue(const QString& raw)
{
    // These names must match the whole text, case included; "Calendar:x" matches none of them and
    // ends up as Main.
    for (Kind kind :
         {Kind::Tutorial, Kind::Main, Kind::Calendar, Kind::Scratchpad, Kind::Account, Kind::More})
        if (raw == QLatin1StringView(textsOf(kind).raw))
            return MainMenuSelector(kind);
    // Substring tests: routes may carry text around the word, and Settings wins over Analytics.
    if (raw.contains(QLatin1StringView("Settings"))) {
        // The last piece is taken as the page, so text before the word does no harm; a piece that
        // names no page falls back to General.
        const QStringList pieces = colonPieces(raw);
        const auto page = PreferenceMenuFromString(pieces.isEmpty() ? QString() : pieces.last());
        return Settings(page.value_or(PreferenceMenu::General));
    }
    if (raw.contains(QLatin1StringView("Analytics"))) {
        // Everything after the first piece is the period kind, colons included: "Analytics:a:b"
        // passes on "a:b". Empty pieces vanish, so "Analytics::a" passes on "a".
        QStringList pieces = colonPieces(raw);
        if (!pieces.isEmpty())
            pieces.removeFirst();
        return Analytics(AnalyticsDateRange::fromRawValue(pieces.join(QLatin1Char(':'))));
    }
    return Main();
}

QString MainMenuSelector::rawValue() const
{
    const QString name = QString::fromLatin1(textsOf(m_kind).raw);
    // The colon is written even without a page, giving "Settings:". A missing page therefore does
    // not survive a round trip, since parsing always sets one.
    if (m_kind == Kind::Settings)
        return name + QLatin1Char(':') + (m_page ? toString(*m_page) : QString());
    return name;
}

QString MainMenuSelector::id() const
{
    const QString title = label();
    if (m_kind == Kind::Settings)
        return title + QLatin1Char(':') + (m_page ? toString(*m_page) : QString());
    return title;
}

QString MainMenuSelector::label() const
{
    return QString::fromLatin1(textsOf(m_kind).title);
}

QString MainMenuSelector::iconName() const
{
    return QString::fromLatin1(textsOf(m_kind).icon);
}

QString MainMenuSelector::shortString() const
{
    return QString::fromLatin1(textsOf(m_kind).shortCode);
}

QList<MainMenuSelector>& MainMenuSelector::allCases()
{
    // Built on the first call and returned by mutable reference, so a change made by one caller is
    // seen by all later ones.
    static QList<MainMenuSelector> cases{
        Tutorial(),   Analytics(), Main(), Calendar(), Settings(PreferenceMenu::General),
        Scratchpad(), Account(),   More()};
    return cases;
}

const QList<MainMenuSelector>& MainMenuSelector::main()
{
    static const QList<MainMenuSelector> menu{Main()};
    return menu;
}

const QList<MainMenuSelector>& MainMenuSelector::doublePaneMain()
{
    return main();
}

const QList<MainMenuSelector>& MainMenuSelector::workingMenu()
{
    // Two entries, just enough for the compact selector's showsBar() to be true.
    static const QList<MainMenuSelector> menu{Main(), Scratchpad()};
    return menu;
}

const QList<MainMenuSelector>& MainMenuSelector::restMenu()
{
    return main();
}

size_t MainMenuSelector::hash(size_t seed) const
{
    std::optional<QString> payload;
    if (m_kind == Kind::Analytics && m_range)
        payload = m_range->rawValue();
    if (m_kind == Kind::Settings && m_page)
        payload = toString(*m_page);
    // The presence flag keeps a missing payload apart from one whose text is empty, since both
    // would otherwise feed the same empty string.
    return qHashMulti(seed, int(m_kind), payload.has_value(), payload.value_or(QString()));
}

} // namespace kairu
