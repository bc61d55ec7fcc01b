#pragma once

#include <QWidget>

class QVBoxLayout;

namespace kairu {

class PlacementDriver;
class PlacementRequests;

// One ordinary window that stacks the placed widgets, for desktops where windows cannot place themselves or
// stay below others (a Wayland session), or when asked for. Hidden or minimised, no widget in it runs.
class PanelWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 12;

    explicit PanelWindow(PlacementRequests& requests);

    void addPlacement(PlacementDriver& driver);
    void removePlacement(PlacementDriver& driver);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateShown();

    PlacementRequests& m_requests;
    QVBoxLayout* m_stack;
    QList<PlacementDriver*> m_drivers;
};

} // namespace kairu
