/*
 * Draws a fixed square tile with an emoji over a label and a highlight that fades in and out. The
 * layout arithmetic is a free function of two sizes; tileGeometry() measures the real text for it
 * and paintEvent() draws at the result. An empty emoji size is the signal, from measuring through
 * to painting, that the label stands alone.
 */
#include "gui/todo/MoodEmoji.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kairu {

MoodEmojiGeometry moodEmojiGeometry(const QSizeF& emojiSize, const QSizeF& labelSize)
{
    MoodEmojiGeometry g;
    g.tile = QRectF(0, 0, MoodEmoji::side, MoodEmoji::side);
    const bool withEmoji = !emojiSize.isEmpty();
    // With an emoji of 30 by 32 and a label 16 high, the height is 16 + 32 + 4 = 52 and top is 14;
    // the emoji ends at 46 and the label runs from 50 to 66, leaving 14 below. Without an emoji
    // the label starts at 32.
    const qreal height = labelSize.height() + (withEmoji ? emojiSize.height() + MoodEmoji::spacing : 0);
    qreal top = (MoodEmoji::side - height) / 2;
    if (withEmoji) {
        g.emoji =
            QRectF((MoodEmoji::side - emojiSize.width()) / 2, top, emojiSize.width(), emojiSize.height());
        top = g.emoji.bottom() + MoodEmoji::spacing;
    }
    // A label wider than the tile overflows it evenly on both sides, still on one line.
    g.label = QRectF((MoodEmoji::side - labelSize.width()) / 2, top, labelSize.width(), labelSize.height());
    return g;
}

ui::NamedColor MoodEmoji::activeColor()
{
    return ui::NamedColor{QColor(Qt::black), QColor(Qt::white)};
}

ui::TextStyle MoodEmoji::labelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    style.color = DSDarkGray();
    style.lineLimit = 1;
    return style;
}

// The highlight starts at its final value, so a new tile shows its state without animating; later
// changes repaint through the callback.
MoodEmoji::MoodEmoji(ui::Animator& animator, SessionTaskType type, bool isActive, QWidget* parent)
    : QWidget(parent), m_type(type), m_emoji(toEmoji(type)), m_label(toLabel(type, true).text()),
      m_active(isActive), m_highlight(animator, isActive ? 1 : 0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

void MoodEmoji::setActive(bool active)
{
    // isActive() reports the new state at once, while the painted highlight may still be on its
    // way.
    m_active = active;
    m_highlight.set(active ? 1 : 0);
}

QPainterPath MoodEmoji::shape() const
{
    return ui::continuousRoundedRect(QRectF(0, 0, side, side), cornerRadius);
}

MoodEmojiGeometry MoodEmoji::tileGeometry() const
{
    // A default QSizeF is invalid and counts as empty, which moodEmojiGeometry() takes as no
    // emoji.
    QSizeF emoji;
    if (ui::EmojiFont::family() && !m_emoji.isEmpty()) {
        const QFontMetricsF metrics(ui::EmojiFont::font(emojiSize));
        emoji = QSizeF(metrics.horizontalAdvance(m_emoji), metrics.height());
    }
    return moodEmojiGeometry(emoji, ui::measureText(m_label, labelStyle()));
}

QSize MoodEmoji::sizeHint() const
{
    return QSize(int(side), int(side));
}

void MoodEmoji::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_highlight.value() > 0) {
        QColor fill = ui::color(activeColor(), this);
        // The animated value scales the opacity: halfway through, 0.05 * 0.5 gives an alpha of
        // 0.025.
        fill.setAlphaF(float(activeOpacity * m_highlight.value()));
        painter.fillPath(shape(), fill);
    }
    const MoodEmojiGeometry g = tileGeometry();
    // Not empty only if tileGeometry() found an emoji face, so the font is asked for only then.
    if (!g.emoji.isEmpty()) {
        painter.setFont(ui::EmojiFont::font(emojiSize));
        painter.drawText(g.emoji, Qt::AlignCenter | Qt::TextSingleLine, m_emoji);
    }
    const ui::TextStyle style = labelStyle();
    ui::TextLayout(m_label, style).draw(painter, g.label.topLeft(), ui::color(style.color, this));
}

} // namespace kairu
