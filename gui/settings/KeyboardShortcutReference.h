#pragma once

#include "gui/design/KeyboardShortcutKeyView.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One line of the in-app shortcut reference: what it does (a localisation key) and its keys in order.
struct KeyboardShortcutReferenceRow
{
    QString title;
    QList<KeyboardShortcutKeyView::Variant> keys;
};

// One group of that reference, with its title and optional subtitle keys.
struct KeyboardShortcutReferenceGroup
{
    QString title;
    std::optional<QString> subtitle;
    QList<KeyboardShortcutReferenceRow> rows;
};

// The seven groups the keyboard-shortcuts page lists under the recorders, "$general" first, "$break" last.
// Text only: the shortcuts themselves live with the screens they act on.
const QList<KeyboardShortcutReferenceGroup>& keyboardShortcutReference();

} // namespace kairu
