#include "app/model/project/ColorHash.h"

#include "app/model/project/SettingColorHex.h"

namespace kairu {

namespace {

struct Numbered
{
    ColorHash::Case value;
    const char* raw;
    const char* hex;
};

constexpr Numbered numbered[] = {
    {ColorHash::one, "one", "#D84343"},     {ColorHash::two, "two", "#D36323"},
    {ColorHash::three, "three", "#CF982C"}, {ColorHash::four, "four", "#9DC135"},
    {ColorHash::five, "five", "#24CA5D"},   {ColorHash::six, "six", "#25B2BB"},
    {ColorHash::seven, "seven", "#2C50CF"}, {ColorHash::eight, "eight", "#7D34D9"},
    {ColorHash::nine, "nine", "#ED4DCA"},
};

const char* const unknownHex = "#444";

} // namespace

ColorHash ColorHash::colorTheme(const QString& name)
{
    ColorHash c;
    c.m_case = colorTheme_;
    c.m_name = name;
    return c;
}

ColorHash ColorHash::fromRawValue(QStringView text)
{
    for (const Numbered& n : numbered)
        if (text == QLatin1StringView(n.raw))
            return n.value;
    if (settingColorHex(text))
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
