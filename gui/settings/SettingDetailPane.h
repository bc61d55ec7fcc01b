#pragma once

#include "app/preferences/types/PreferenceMenu.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kairu {

class MainWindowObserver;
class ViewContext;

// The settings screen's right pane: the active page on the background colour. A page is built when it
// becomes active and destroyed when another takes its place, so the models it makes live exactly while it
// shows.
class SettingDetailPane final : public QWidget
{
    Q_OBJECT

public:
    SettingDetailPane(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                      QWidget* parent = nullptr);

    const std::optional<PreferenceMenu>& shownPage() const { return m_shownPage; }
    QWidget* page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const std::optional<PreferenceMenu>& page);

    const ViewContext& m_context;
    const MainWindowObserver& m_mainWindowObserver;
    std::optional<PreferenceMenu> m_shownPage;
    QPointer<QWidget> m_page;
};

} // namespace kairu
