#pragma once

#include <QPoint>
#include <QWidget>

namespace kairu {

class PlacementDriver;
class PlacementRequests;

// One placed widget on the desktop: a frameless window of its family's size, kept below other windows, on
// every workspace and out of the taskbar, rounded where the desktop composites, moved by dragging anywhere on
// it. A drag never reaches the widget's own link or buttons; a click does.
class PlacementWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 20;

    PlacementWindow(PlacementDriver& driver, PlacementRequests& requests);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateShown();

    PlacementDriver& m_driver;
    PlacementRequests& m_requests;
    std::optional<QPoint> m_pressAt; // global, while the left button is down
    QPoint m_startPosition;
    bool m_dragging = false;
};

} // namespace kairu
