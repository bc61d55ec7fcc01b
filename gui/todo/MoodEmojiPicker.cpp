/*
 * Lays out one tile per reflection mood and keeps the highlight in step with a bound value. The
 * binding is the only record of the choice: choose() writes it, and sync() reads it back to set
 * every tile, whether the change came from a click or from the owner.
 */
#include "gui/todo/MoodEmojiPicker.h"

#include "gui/design/Animations.h"
#include "gui/design/Tappable.h"
#include "gui/todo/MoodEmoji.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

MoodEmojiPicker::MoodEmojiPicker(ui::Animator& animator, ui::Binding<SessionTaskType> selectedType,
                                 QWidget* parent)
    : QWidget(parent), m_animator(animator), m_selectedType(std::move(selectedType))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tileSpacing);
    const SessionTaskType selected = m_selectedType.get();
    // The order of reflectionCases() is the order of the tiles from left to right.
    for (const SessionTaskType type : SessionTaskTypes::reflectionCases()) {
        auto* tile = new MoodEmoji(animator, type, type == selected, this);
        ui::Pressable* tap = sheetTappable(tile, [this, type] { choose(type); });
        // Limits clicks to the rounded shape, so the tile's corners do not choose its mood.
        tap->setHitTest([tile](const QPointF& at) { return tile->shape().contains(at); });
        row->addWidget(tile);
        m_tiles << tile;
    }
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);
    ui::onSync(this, [this] { sync(); });
}

void MoodEmojiPicker::sync()
{
    const SessionTaskType selected = m_selectedType.get();
    // A value that matches no tile switches them all off.
    for (MoodEmoji* tile : std::as_const(m_tiles))
        tile->setActive(tile->type() == selected);
}

void MoodEmojiPicker::choose(SessionTaskType type)
{
    // The chosen mood again is no change for the owner to store.
    if (m_selectedType.get() == type)
        return;
    // Both steps run inside the animation: sync() is what moves the highlights, so calling it
    // outside would make them jump. The old tile fades from 1 to 0 while the new one goes from 0
    // to 1.
    newWithAnimation(m_animator.settings(), [this, type] {
        m_selectedType.set(type);
        sync();
    });
}

} // namespace kairu
