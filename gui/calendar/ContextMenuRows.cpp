/*
 * Builds the shared body of a block menu and binds keys that have no visible row. layOut() turns
 * the entries into clickable rows which hand their action to one common callback, and
 * bindHiddenKey() hangs a shortcut on a tiny child widget. Both give the menu ownership of what
 * they create, so nothing needs to be released by the caller.
 */
#include "gui/calendar/ContextMenuRows.h"

#include "gui/calendar/ContextMenuHeader.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/Divider.h"
#include "gui/design/KeyboardShortcuts.h"

#include <QVBoxLayout>

namespace kairu {

namespace ContextMenuRows {

void layOut(QWidget* menu, ContextMenuHeader* header, const QList<ContextMenuEntry>& entries,
            const std::function<void(ContextMenuEntry::Action)>& run)
{
    // This becomes the menu's own layout, so the menu must not have one already and layOut() is to
    // be called once per menu.
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new Divider(menu));
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(padding, padding, padding, padding);
    rows->setSpacing(0);
    for (const ContextMenuEntry& entry : entries) {
        const auto variant = entry.variant == ContextMenuEntry::Variant::Danger
                                 ? PickerItemArgs::Variant::Danger
                                 : PickerItemArgs::Variant::Default;
        // The callback and the action are captured by value, because the row outlives both the
        // entries and the reference to `run`.
        rows->addWidget(new PickerItem({.variant = variant,
                                        .title = entry.title,
                                        .systemImage = entry.systemImage,
                                        .action = [run, action = entry.action] { run(action); }},
                                       menu));
    }
    column->addLayout(rows);
}

void bindHiddenKey(QWidget* menu, const AppState& appState, KSModifier modifier, const QString& title,
                   std::function<void()> action)
{
    // A child of the menu but not part of its column, so it takes no room among the rows.
    auto* button = new QWidget(menu);
    button->setObjectName(title);
    button->setAccessibleName(title);
    button->setFixedSize(1, 1);
    // The menu is itself an overlay, so its keys stay on while it is shown; a text input still takes them.
    std::optional<KSDisableList> disableWhen;
    // Only modifiers whose table row accepts a disable list are given one; for the others it stays
    // empty.
    if (ksRow(modifier).takesDisableList)
        disableWhen = KSDisableList{KSDisableVariant::inputIsFocused()};
    applyKS(modifier, button, appState, std::move(disableWhen), std::move(action));
}

} // namespace ContextMenuRows

} // namespace kairu
