#include "platform/ui/OneLineFit.h"

#include "platform/ui/TextLayout.h"

#include <QRawFont>
#include <QVector>

namespace kairu::ui {

namespace {

// Kerning and contextual forms widen a shaped line by a percent of its advances at most (tight pairs only
// narrow it); five leave room to spare.
constexpr qreal shapingShare = 0.05;

} // namespace

OneLineFit::OneLineFit(const TextStyle& style)
    : m_style(style), m_font(style.font()), m_lineHeight(TextLayout(QStringLiteral("0"), style).lineHeight())
{
    m_advances.fill(-1);
    // Upper-casing and digit cells change what is drawn from what is given: such styles are always shaped.
    if (style.upperCase || style.monospacedDigits)
        return;
    // The raw font is the style's own face: a character it has is drawn in it, never in a fallback face whose
    // line may be taller.
    const QRawFont raw = QRawFont::fromFont(m_font);
    if (!raw.isValid())
        return;
    QString characters;
    for (char16_t c = firstCharacter; c <= lastCharacter; ++c)
        characters.append(QChar(c));
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    if (glyphs.size() != characters.size())
        return;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < characters.size() && i < advances.size(); ++i) {
        const char16_t c = characters.at(i).unicode();
        // Controls, and the soft hyphen, which shaping may draw or not.
        const bool plain = !(c >= 0x7f && c <= 0x9f) && c != 0xad;
        if (plain && glyphs.at(i) != 0 && advances.at(i).x() >= 0)
            m_advances[size_t(i)] = float(advances.at(i).x()) + float(std::max<qreal>(0, style.tracking));
    }
    // Qt ends a line early where the last glyph's ink runs past its advance: keep well clear of that.
    m_slack = m_lineHeight;
}

std::optional<qreal> OneLineFit::widthBound(const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < firstCharacter || code > lastCharacter)
            return std::nullopt;
        const float advance = m_advances[size_t(code - firstCharacter)];
        if (advance < 0)
            return std::nullopt;
        sum += advance;
    }
    return sum * (1 + shapingShare) + m_slack;
}

} // namespace kairu::ui
