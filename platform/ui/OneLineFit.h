#pragma once

#include "platform/ui/TextStyle.h"

#include <QFont>
#include <QString>
#include <array>
#include <optional>

namespace kairu::ui {

// Tells without shaping a text whether it certainly stands on one line of a style: from its characters'
// advances in the style's font, with room to spare for kerning, contextual forms and ink past the last
// advance. Shaping costs far more than anything else in laying out a short text. What it can't vouch for
// (other scripts, emoji, control characters, anything the font itself lacks) is left to shaping.
class OneLineFit
{
public:
    explicit OneLineFit(const TextStyle& style);

    // The most `text` can take on one line once shaped, or none when that can't be told without shaping.
    std::optional<qreal> widthBound(const QString& text) const;
    // The height of one line of any text it vouches for.
    qreal lineHeight() const { return m_lineHeight; }
    const TextStyle& style() const { return m_style; }
    const QFont& font() const { return m_font; }

private:
    static constexpr char16_t firstCharacter = 0x20;
    static constexpr char16_t lastCharacter = 0x17f;

    TextStyle m_style;
    QFont m_font;
    // Each character's advance; negative for one it doesn't vouch for.
    std::array<float, lastCharacter - firstCharacter + 1> m_advances{};
    qreal m_slack = 0;
    qreal m_lineHeight = 0;
};

} // namespace kairu::ui
