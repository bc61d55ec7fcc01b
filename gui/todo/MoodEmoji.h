#pragma once

#include "app/model/session/SessionTaskType.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Animated.h"
#include "platform/ui/TextStyle.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

namespace kairu {

// Where the parts of a mood tile go: the emoji over its label, the pair centred in the square tile.
struct MoodEmojiGeometry
{
    QRectF tile;
    QRectF emoji; // empty without the colour emoji face
    QRectF label;
};
// For an emoji `emojiSize` and a label `labelSize` (the emoji's size is empty when there is no face for it).
MoodEmojiGeometry moodEmojiGeometry(const QSizeF& emojiSize, const QSizeF& labelSize);

// One mood of a reflection: its emoji and its label with the arrow, on a faint rounded highlight while it
// is the chosen one. The tile takes no clicks itself; the picker makes its rounded shape clickable.
class MoodEmoji : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal side = 80;
    static constexpr qreal cornerRadius = 8;
    static constexpr double activeOpacity = 0.05;
    static constexpr qreal emojiSize = 27;
    static constexpr qreal spacing = 4; // between the emoji and the label

    // The highlight: the platform's default foreground (black, white in the dark).
    static ui::NamedColor activeColor();
    static ui::TextStyle labelStyle();

    MoodEmoji(ui::Animator& animator, SessionTaskType type, bool isActive, QWidget* parent = nullptr);

    SessionTaskType type() const { return m_type; }
    bool isActive() const { return m_active; }
    // Moves the highlight with the open transaction's animation, at once outside one.
    void setActive(bool active);
    // How much the highlight shows now, 0 to 1.
    double highlight() const { return m_highlight.value(); }
    // The rounded tile, which takes the clicks.
    QPainterPath shape() const;
    MoodEmojiGeometry tileGeometry() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SessionTaskType m_type;
    QString m_emoji;
    QString m_label;
    bool m_active;
    ui::Animated<double> m_highlight;
};

} // namespace kairu
