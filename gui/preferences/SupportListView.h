#pragma once

#include "app/preferences/SupportStruct.h"

#include <QList>
#include <QWidget>

namespace kairu {

class SettingAnyItem;
class SettingGroup;

namespace ui {
class Animator;
}

// The Support page: one group per section of links, each row opening its address in the desktop's browser
// or mail program.
class SupportListView final : public QWidget
{
    Q_OBJECT

public:
    // `sections` as `supportItems()` gives them; `animator` outlives the page.
    SupportListView(ui::Animator& animator, const QList<QList<SupportStruct>>& sections,
                    QWidget* parent = nullptr);

    const QList<SettingGroup*>& groups() const { return m_groups; }
    // Every row in page order, named by its title key.
    const QList<SettingAnyItem*>& rows() const { return m_rows; }

private:
    QList<SettingGroup*> m_groups;
    QList<SettingAnyItem*> m_rows;
};

} // namespace kairu
