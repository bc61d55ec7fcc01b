/*
 * Shows a project as a tag and gives click and keyboard shortcut the same action. Hover changes
 * move an animated level between 0 and 1, and each step of that level is turned into the layer's
 * opacity. The tag is not updated in place: sync() reads the project through its binding and swaps
 * in a new tag when it differs. Click and hover share one hit test, inShape().
 */
#include "gui/preferences/ProjectTagItemWithKeyboardShortcut.h"

#include "gui/design/Animations.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ProjectTagItem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>

namespace kairu {

ProjectTagItemWithKeyboardShortcut::ProjectTagItemWithKeyboardShortcut(
    const AppState& appState, ui::Animator& animator, ProjectTagItemWithKeyboardShortcutArgs args,
    QWidget* parent)
    : QWidget(parent), m_animator(animator), m_args(std::move(args)),
      m_level(animator, m_args.hovered ? 1.0 : 0.0, [this] { showLevel(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto action = [this] {
        // Runs a local copy, so the callable stays alive for the whole call even if the action
        // closes this chip.
        if (const auto run = m_args.action)
            run();
    };
    auto* pressable = new ui::Pressable(this, action);
    pressable->setPressFeedback(false);
    pressable->setHitTest([this](const QPointF& at) { return inShape(at); });
    m_hover = new ui::Hover(
        this, [this](bool hovered) { hoverChanged(hovered); }, m_args.hovered);
    m_hover->setHitTest([this](const QPointF& at) { return inShape(at); });
    // The key lives on an invisible helper: the chip itself stays in sight. Its row switches it off while
    // a text input has focus.
    auto* key = new QWidget(this);
    key->setFixedSize(1, 1);
    applyKS(KSModifier::KSCommandShiftC, key, appState, std::nullopt, action);
    ui::onSync(this, [this] { sync(); });
    sync();
    // Applies the starting level: a chip made with hovered set begins at 1 and so at opacity 0.8.
    showLevel();
}

// Left to the QWidget destructor, the child would be deleted only after the members, m_level among
// them.
ProjectTagItemWithKeyboardShortcut::~ProjectTagItemWithKeyboardShortcut()
{
    // A chip closed under the pointer is left by it; the level is gone by then.
    delete m_hover;
}

double ProjectTagItemWithKeyboardShortcut::opacity() const
{
    // Level 0 gives 1, level 1 gives 0.8, and halfway through the fade 1 - 0.2 * 0.5 = 0.9.
    return 1 - (1 - hoveredOpacity) * m_level.value();
}

void ProjectTagItemWithKeyboardShortcut::sync()
{
    // A binding without a getter shows a default project rather than failing.
    const Project project = m_args.project.get ? m_args.project.get() : Project{};
    if (m_tag && m_tag->props().project == project)
        return;
    auto* tag = new ProjectTagItem({.withCaret = true, .project = project, .color = m_args.color}, this);
    // The tag itself takes no clicks: they belong to this view.
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The old tag must still be in the layout to be replaced, so it is deleted afterwards. The
    // first call has no old tag and simply adds one.
    if (m_tag)
        layout()->replaceWidget(m_tag, tag);
    else
        layout()->addWidget(tag);
    delete m_tag;
    m_tag = tag;
    updateGeometry();
}

void ProjectTagItemWithKeyboardShortcut::hoverChanged(bool hovered)
{
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverAnimationSeconds), [&] {
        m_args.hovered = hovered;
        m_level.set(hovered ? 1.0 : 0.0);
    });
}

void ProjectTagItemWithKeyboardShortcut::showLevel()
{
    ui::layer(this)->setOpacity(opacity());
}

bool ProjectTagItemWithKeyboardShortcut::inShape(const QPointF& at) const
{
    // The corners cut off by the rounding count as outside, for the pointer as for clicks.
    return ui::continuousRoundedRect(QRectF(rect()), cornerRadius).contains(at);
}

} // namespace kairu
