#pragma once

#include "platform/codable/Json.h"
#include "platform/color/NamedColor.h"

#include <QList>
#include <QString>

namespace kairu {

// A category colour: one of nine numbered colours, `unknown`, or a named palette colour (`colorTheme`).
// Two values are equal exactly when their raw texts are.
class ColorHash
{
public:
    enum Case { colorTheme_, one, two, three, four, five, six, seven, eight, nine, unknown };

    ColorHash(Case c = unknown) : m_case(c == colorTheme_ ? unknown : c) {} // NOLINT: a case is a colour
    static ColorHash colorTheme(const QString& name);
    // Never fails: "one" … "nine", a palette name, and `unknown` for anything else (letter case counts).
    static ColorHash fromRawValue(QStringView text);
    // The nine numbered colours, in order; never `unknown` or a palette colour.
    static const QList<ColorHash>& allCases();
    // The swatches of the category editor: the same nine colours.
    static const QList<ColorHash>& allColors() { return allCases(); }

    Case kind() const { return m_case; }
    QString rawValue() const;
    // "#D84343" … for the numbered colours, "#444" for `unknown`, the palette's text for a named colour.
    QString hex() const;
    // The UI colour of the hex text, the same in light and dark appearance; parsed once per text.
    const ui::NamedColor& color() const;
    // Text drawn on a category colour is white, whatever the colour.
    static ui::NamedColor textColor() { return ui::NamedColor::fixed(Qt::white); }

    friend bool operator==(const ColorHash& a, const ColorHash& b) { return a.rawValue() == b.rawValue(); }
    friend size_t qHash(const ColorHash& c, size_t seed = 0) { return qHash(c.rawValue(), seed); }

private:
    Case m_case = unknown;
    QString m_name; // the palette name of `colorTheme_`
};

// The colour of a hex text, parsed on the first request and kept for the life of the process; later requests
// for the same text return the same stored colour. Safe from any thread (widget timelines read category
// colours off the GUI thread).
const ui::NamedColor& cachedColorByHex(const QString& hex);

// One JSON string, the raw text; a value that is not a string reads as `unknown`.
template <> struct JsonCoder<ColorHash>
{
    static JsonResult<QJsonValue> encode(const ColorHash& v, const CodingContext&)
    {
        return QJsonValue(v.rawValue());
    }
    static JsonResult<ColorHash> decode(const QJsonValue& json, const CodingContext&)
    {
        return ColorHash::fromRawValue(json.isString() ? json.toString() : QString());
    }
};

} // namespace kairu
