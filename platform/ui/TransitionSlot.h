#pragma once

#include "platform/ui/Transaction.h"
#include "platform/ui/Transition.h"

#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kairu::ui {

class Animator;
class TransitionPlayer;

// Shows one keyed child. A new key builds a fresh widget, so the new child starts with fresh state, and
// removes the old one; each runs its side of the slot's transition on its layer. A leaving child is kept
// only as a picture, so its widget goes at once (deleted when control returns to the event loop, since the
// change may come from the child's own click). The insert and remove hooks run once per change, never on
// window show or hide. Transitions run only while the slot is visible; a hidden slot swaps at once.
class TransitionSlot : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QString key;
        std::function<std::unique_ptr<QWidget>()> build;
        std::function<void()> onInsert;
        std::function<void()> onRemove;
    };
    // Asked at each change, so a transition that reads a setting reads it then.
    using TransitionSource = std::function<Transition()>;

    explicit TransitionSlot(Animator& animator, QWidget* parent = nullptr);
    ~TransitionSlot() override;

    // The toolkit's default is a fade without an animation of its own: it moves only inside an animated
    // change.
    void setTransition(TransitionSource source);
    // Attaches an animation to the key's changes (see AnimationAttachment).
    void attachAnimation(AnimationAttachment attachment);

    // Shows `content`; the same key as now changes nothing.
    void setContent(Content content);
    void clear();

    const QString& key() const { return m_key; }
    QWidget* currentWidget() const { return m_current; }
    // Pictures of removed children still on their way out, oldest first.
    QList<QWidget*> leaving() const;

    // The bytes of the pictures a change made now holds at once at its last frame: the leaving child's, and
    // the copy its layer paints it through, padded by the removal's blur.
    std::size_t changePictureBytes() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Leaving;
    Transition currentTransition() const;
    void removeCurrent(const Transition& transition, const std::optional<Anim>& animation, bool animate);
    void finishLeaving(QWidget* picture);

    Animator& m_animator;
    TransitionSource m_transition;
    AnimationAttachment m_attachment;
    QString m_key;
    QWidget* m_current = nullptr;
    std::function<void()> m_onRemove;
    std::unique_ptr<TransitionPlayer> m_insertion;
    std::vector<std::unique_ptr<Leaving>> m_leaving;
};

} // namespace kairu::ui
