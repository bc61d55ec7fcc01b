#pragma once

#include <QList>
#include <QScrollArea>

namespace kairu {

class SettingMenuList;
class SettingSidebarFooter;
class SettingUpdateAvailable;
class ViewContext;

// The settings screen's left pane, scrolling: the update notice, the sync row, a list per section of pages,
// the row that looks for a newer release (only when the build names a release page) and the footer with the
// app's icon, name and version.
class SettingSidebar final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int width = 260;
    static constexpr int spacing = 8;

    explicit SettingSidebar(const ViewContext& context, QWidget* parent = nullptr);

    QList<SettingMenuList*> sections() const { return m_sections; }
    SettingUpdateAvailable* updateNotice() const { return m_updateNotice; }
    // Null when the build names no release page.
    QWidget* checkForUpdateRow() const { return m_checkForUpdate; }
    SettingSidebarFooter* footer() const { return m_footer; }

private:
    QWidget* buildCheckForUpdate(const ViewContext& context, QWidget* parent);

    SettingUpdateAvailable* m_updateNotice;
    QList<SettingMenuList*> m_sections;
    QWidget* m_checkForUpdate = nullptr;
    SettingSidebarFooter* m_footer;
};

} // namespace kairu
