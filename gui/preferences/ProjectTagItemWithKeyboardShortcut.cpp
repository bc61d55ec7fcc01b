#include "gui/preferences/ProjectTagItemWithKeyboardShortcut.h"

#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ProjectTagItem.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>

namespace kairu {

ProjectTagItemWithKeyboardShortcut::ProjectTagItemWithKeyboardShortcut(
    const AppState& appState, ProjectTagItemWithKeyboardShortcutArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto action = [this] {
        if (m_args.action)
            m_args.action();
    };
    auto* pressable = new ui::Pressable(this, action);
    pressable->setPressFeedback(false);
    // The key lives on an invisible helper: the tag itself stays in sight.
    auto* key = new QWidget(this);
    key->setFixedSize(1, 1);
    applyKS(KSModifier::KSCommandShiftC, key, appState, std::nullopt, action);
    ui::onSync(this, [this] { sync(); });
    sync();
}

void ProjectTagItemWithKeyboardShortcut::sync()
{
    const Project project = m_args.project.get ? m_args.project.get() : Project{};
    if (m_tag && m_tag->props().project == project)
        return;
    auto* tag = new ProjectTagItem({.project = project, .color = m_args.color}, this);
    // The tag itself takes no clicks: they belong to this view.
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_tag)
        layout()->replaceWidget(m_tag, tag);
    else
        layout()->addWidget(tag);
    delete m_tag;
    m_tag = tag;
    updateGeometry();
}

} // namespace kairu
