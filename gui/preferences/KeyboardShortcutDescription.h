#pragma once

#include "gui/design/KeyboardShortcutKeyView.h"
#include "gui/preferences/SettingAnyItem.h"

#include <QList>

namespace kairu {

// A settings row naming a shortcut: the title at the leading side and the shortcut's keys as caps at the
// trailing side, in order, 4 points apart. A description lists each key once (they are told apart by the
// text on their caps).
class KeyboardShortcutDescription : public SettingAnyItem
{
    Q_OBJECT

public:
    static constexpr int keySpacing = 4;

    // `title` is a localisation key.
    KeyboardShortcutDescription(ui::Animator& animator, const QString& title,
                                const QList<KeyboardShortcutKeyView::Variant>& variant,
                                QWidget* parent = nullptr);

    const QList<KeyboardShortcutKeyView*>& keys() const { return m_keys; }

private:
    QList<KeyboardShortcutKeyView*> m_keys;
};

} // namespace kairu
