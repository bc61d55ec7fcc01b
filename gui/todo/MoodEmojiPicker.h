#pragma once

#include "app/model/session/SessionTaskType.h"
#include "platform/ui/Binding.h"

#include <QList>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class MoodEmoji;

// The row that rates a focus session: distracted, neutral and focused from left to right, the tile of the
// bound mood highlighted. A click anywhere in a tile's rounded shape chooses its mood, with the default
// animation unless the user turned animation off. A bound pause or rest (never written here) highlights
// none. The owner tells the picker of its own changes with `ui::scheduleSync`.
class MoodEmojiPicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tileSpacing = 20;

    MoodEmojiPicker(ui::Animator& animator, ui::Binding<SessionTaskType> selectedType,
                    QWidget* parent = nullptr);

    // Left to right.
    const QList<MoodEmoji*>& tiles() const { return m_tiles; }
    // Shows the bound value now.
    void sync();

private:
    void choose(SessionTaskType type);

    ui::Animator& m_animator;
    ui::Binding<SessionTaskType> m_selectedType;
    QList<MoodEmoji*> m_tiles;
};

} // namespace kairu
