/*
 * Fills a settings page in two passes. The first makes a recorder for each global shortcut name
 * and puts them in one untitled group; the second turns the fixed reference table into read-only
 * groups. Only the recorders can change anything, through the GlobalShortcutSettings they are
 * given, and they are kept in m_recorders for callers.
 */
#include "gui/settings/SettingKeyboardShortcutView.h"

#include "app/shell/GlobalShortcutName.h"
#include "app/shell/ShortcutRecorderModel.h"
#include "gui/preferences/KeyboardShortcutDescription.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/settings/KeyboardShortcutReference.h"
#include "gui/settings/ShortcutRecorder.h"

#include <QVBoxLayout>

namespace kairu {

SettingKeyboardShortcutView::SettingKeyboardShortcutView(ui::Animator& animator, const AppTheme& theme,
                                                         GlobalShortcutSettings& shortcuts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingKeyboardShortcutView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);

    QList<QWidget*> recorderRows;
    // The order of the names decides both the rows and m_recorders, so a recorder's index is the
    // index of its name.
    for (GlobalShortcutName name : allGlobalShortcutNames()) {
        // Each recorder gets a model of its own, tied to one name, while the settings object is
        // shared by them all.
        auto* recorder = new ShortcutRecorder(new ShortcutRecorderModel(shortcuts, name), animator, theme);
        m_recorders << recorder;
        // Stays empty for a name without a subtitle key, so the row gets no subtitle instead of a
        // blank one.
        std::optional<DisplayText> subtitle;
        if (const auto key = subtitleKey(name))
            subtitle = DisplayText(*key);
        recorderRows << new SettingAnyItem(
            animator, {.title = DisplayText(titleKey(name)), .subtitle = subtitle, .content = recorder});
    }
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, recorderRows, this));

    // The table outlives the page, so it is read by reference; a group added there appears here
    // with no change to this code.
    for (const KeyboardShortcutReferenceGroup& group : keyboardShortcutReference()) {
        QList<QWidget*> rows;
        for (const KeyboardShortcutReferenceRow& row : group.rows)
            rows << new KeyboardShortcutDescription(animator, row.title, row.keys);
        std::optional<DisplayText> subtitle;
        if (group.subtitle)
            subtitle = DisplayText(*group.subtitle);
        column->addWidget(new SettingGroup(DisplayText(group.title), subtitle, rows, this));
    }
}

} // namespace kairu
