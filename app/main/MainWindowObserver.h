#pragma once

#include <QObject>
#include <optional>

namespace kairu {

// Whether the main window is wide enough for the double-pane layout; the views that adapt to the width
// observe it. One for the process, made by the composition root. Every assignment is announced, also when the
// value stays the same, so each width report redraws every observer.
class MainWindowObserver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isIphone READ isIphone NOTIFY isIphoneChanged)
    Q_PROPERTY(bool isDoublePaneMode READ isDoublePaneMode NOTIFY isDoublePaneModeChanged)

public:
    // `mainWindowWidth` is the frame width of the main window at creation, in points; with no main window yet
    // the observer starts double-pane, whatever size the window will have, until the first width report.
    explicit MainWindowObserver(std::optional<double> mainWindowWidth, QObject* parent = nullptr);

    // The compact-device flag; never true on the desktop.
    bool isIphone() const { return m_isIphone; }
    bool isDoublePaneMode() const { return m_isDoublePaneMode; }
    // The width from which the window counts as double-pane.
    double breakpoint() const { return m_breakpoint; }

    // Recomputes the flags from the content area's width; a width that is not a number is single-pane.
    void invalidateIsIphone(double width);

Q_SIGNALS:
    void isIphoneChanged(bool isIphone);
    void isDoublePaneModeChanged(bool isDoublePaneMode);

private:
    void setIsIphone(bool isIphone);
    void setIsDoublePaneMode(bool isDoublePaneMode);

    double m_breakpoint = 748;
    bool m_isIphone = false;
    bool m_isDoublePaneMode = true;
};

} // namespace kairu
