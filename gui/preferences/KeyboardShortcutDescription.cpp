/*
 * Puts one cap per key into a row widget, hands that row to the settings row as its trailing view,
 * and then collects the caps from the finished widget.
 */
#include "gui/preferences/KeyboardShortcutDescription.h"

#include <QHBoxLayout>

namespace kairu {

namespace {

QWidget* keyRow(const QList<KeyboardShortcutKeyView::Variant>& variant)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KeyboardShortcutDescription::keySpacing);
    for (const KeyboardShortcutKeyView::Variant& key : variant)
        layout->addWidget(new KeyboardShortcutKeyView(key, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The caps are looked up after the base is built, since findChildren only sees widgets already
// below this one.
KeyboardShortcutDescription::KeyboardShortcutDescription(
    ui::Animator& animator, const QString& title, const QList<KeyboardShortcutKeyView::Variant>& variant,
    QWidget* parent)
    : SettingAnyItem(animator, {.title = title, .trailingView = keyRow(variant)}, parent),
      m_keys(findChildren<KeyboardShortcutKeyView*>()) // in the order they were made
{
}

} // namespace kairu
