/*
 * Converts category colours between raw text, hex text and a drawable colour. The numbered colours
 * come from one table searched by raw text or by case, while palette names go through the setting
 * colour lookups. color() takes the hex text to a process-wide cache, which has a fixed part read
 * without a lock and a second part that grows under one.
 */
#include "app/model/project/ColorHash.h"

#include "app/model/project/SettingColorHex.h"
#include "app/model/project/SettingColorTheme.h"
#include "platform/color/HexColor.h"

#include <QMutex>
#include <unordered_map>

namespace kairu {

namespace {

struct Numbered
{
    ColorHash::Case value;
    const char* raw;
    const char* hex;
};

// The raw texts are what the JSON form stores, so a value saved under a changed text would no
// longer read back as that colour. The hex texts also fill the fixed colour table.
constexpr Numbered numbered[] = {
    {ColorHash::one, "one", "#D84343"},     {ColorHash::two, "two", "#D36323"},
    {ColorHash::three, "three", "#CF982C"}, {ColorHash::four, "four", "#9DC135"},
    {ColorHash::five, "five", "#24CA5D"},   {ColorHash::six, "six", "#25B2BB"},
    {ColorHash::seven, "seven", "#2C50CF"}, {ColorHash::eight, "eight", "#7D34D9"},
    {ColorHash::nine, "nine", "#ED4DCA"},
};

const char* const unknownHex = "#444";

using ColorTable = std::unordered_map<QString, ui::NamedColor>;

ui::NamedColor parsedColor(const QString& hex)
{
    return ui::NamedColor::fixed(ui::colorFromHex(hex));
}

// Every hex text a category colour can have: the numbered ones, "#444" and the 100 palette texts. Built once
// and never changed, so readers need no lock.
const ColorTable& knownColors()
{
    static const ColorTable table = [] {
        ColorTable t;
        for (const Numbered& n : numbered)
            t.emplace(QString::fromLatin1(n.hex), parsedColor(QString::fromLatin1(n.hex)));
        t.emplace(QString::fromLatin1(unknownHex), parsedColor(QString::fromLatin1(unknownHex)));
        // emplace keeps an entry that is already there, so a hex text present in more than one
        // source is stored once.
        for (const QString& hex : settingColorHexByName())
            t.emplace(hex, parsedColor(hex));
        return t;
    }();
    return table;
}

} // namespace

const ui::NamedColor& cachedColorByHex(const QString& hex)
{
    const ColorTable& known = knownColors();
    // Keys match letter for letter, so "#d84343" does not find the entry of "#D84343".
    if (const auto it = known.find(hex); it != known.end())
        return it->second;
    // Any other text goes into a locked table whose entries never move, so a reference handed out stays
    // valid while other texts are added.
    static QMutex mutex;
    static ColorTable others;
    const QMutexLocker lock(&mutex);
    // An empty entry is added only for a new text, and it is filled before the lock is released,
    // so no other thread can see it unparsed.
    auto [it, inserted] = others.try_emplace(hex);
    if (inserted)
        it->second = parsedColor(hex);
    return it->second;
}

const ui::NamedColor& ColorHash::color() const
{
    return cachedColorByHex(hex());
}

ColorHash ColorHash::colorTheme(const QString& name)
{
    ColorHash c;
    // Set here directly because the constructor turns `colorTheme_` into `unknown`. The name is
    // not checked: one the palette lacks keeps its raw text, while hex() falls back to "#444".
    c.m_case = colorTheme_;
    c.m_name = name;
    return c;
}

ColorHash ColorHash::fromRawValue(QStringView text)
{
    // The numbered texts are tried first, so they win over a palette colour of the same name.
    for (const Numbered& n : numbered)
        if (text == QLatin1StringView(n.raw))
            return n.value;
    if (settingColorTheme(text))
        return colorTheme(text.toString());
    return unknown;
}

const QList<ColorHash>& ColorHash::allCases()
{
    static const QList<ColorHash> cases{one, two, three, four, five, six, seven, eight, nine};
    return cases;
}

QString ColorHash::rawValue() const
{
    if (m_case == colorTheme_)
        return m_name;
    for (const Numbered& n : numbered)
        if (n.value == m_case)
            return QString::fromLatin1(n.raw);
    // Only `unknown` gets here, as each numbered case has a row in the table.
    return QStringLiteral("unknown");
}

QString ColorHash::hex() const
{
    if (m_case == colorTheme_)
        return settingColorHex(m_name).value_or(QString::fromLatin1(unknownHex));
    for (const Numbered& n : numbered)
        if (n.value == m_case)
            return QString::fromLatin1(n.hex);
    return QString::fromLatin1(unknownHex);
}

} // namespace kairu
