#include "platform/ui/ShortcutRouter.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Pressable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace kairu::ui {

ShortcutRouter::ShortcutRouter(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

ShortcutRouter& ShortcutRouter::shared()
{
    Q_ASSERT(qApp);
    static QPointer<ShortcutRouter> router;
    if (!router)
        router = new ShortcutRouter(qApp); // goes with the application
    return *router;
}

ShortcutRouter::Id ShortcutRouter::add(Binding binding)
{
    Q_ASSERT(binding.owner && binding.action);
    const Id id = m_nextId++;
    if (!binding.shown)
        showOnViewHierarchy(binding.owner, false);
    connect(binding.owner, &QObject::destroyed, this, [this, id] { remove(id); });
    m_entries.push_back(
        {id, binding.owner, binding.chord, std::move(binding.action), std::move(binding.disabled)});
    return id;
}

void ShortcutRouter::remove(Id id)
{
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

const ShortcutRouter::Entry* ShortcutRouter::winner(int key, Qt::KeyboardModifiers modifiers) const
{
    QWidget* window = QApplication::activePopupWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    const Entry* best = nullptr;
    int bestLayer = 0;
    for (const Entry& entry : m_entries) {
        QWidget* owner = entry.owner;
        if (!owner || owner->window() != window || !owner->isVisible() || !owner->isEnabled() ||
            !matches(entry.chord, key, modifiers) || (entry.disabled && entry.disabled()))
            continue;
        // Later entries were registered later, so an equal layer hands the key to them.
        const int layer = OverlayHost::layerOf(owner);
        if (!best || layer >= bestLayer) {
            best = &entry;
            bestLayer = layer;
        }
    }
    return best;
}

bool ShortcutRouter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Entry* entry = winner(key->key(), key->modifiers());
    if (!entry)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the key from Qt's shortcut map; the press then comes to us.
        event->accept();
        return true;
    }
    // The action may remove bindings (a sheet that closes), so it runs from a copy.
    const std::function<void()> action = entry->action;
    action();
    return true;
}

void showOnViewHierarchy(QWidget* widget, bool show)
{
    if (show)
        return; // shown: the widget as it is
    newFocusable(widget, false);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer(widget)->setOpacity(0);
}

void activate(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else if (Pressable* pressable = Pressable::of(widget))
        pressable->trigger();
}

} // namespace kairu::ui
