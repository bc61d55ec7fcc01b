#pragma once

#include "platform/ui/SlotHooks.h"

#include <QWidget>

namespace kairu {

class MainWindowObserver;
class SettingDetailPane;
class SettingSidebar;
class ViewContext;

// The settings screen, the main window's Settings destination: the sidebar, a divider and the active page
// on the background colour, with two hidden shortcuts that step through the pages. Put on screen it widens
// a narrow window and looks for a newer release; taken away it brings the window's frame back, unless the
// window is minimised to the mini player.
class SettingView final : public QWidget, public ui::SlotHooks
{
    Q_OBJECT

public:
    SettingView(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                QWidget* parent = nullptr);

    SettingSidebar* sidebar() const { return m_sidebar; }
    SettingDetailPane* detailPane() const { return m_detail; }

    void inserted() override;
    void removed() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildStepping();

    const ViewContext& m_context;
    SettingSidebar* m_sidebar;
    SettingDetailPane* m_detail;
};

} // namespace kairu
