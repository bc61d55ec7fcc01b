#pragma once

#include "app/shell/types/CursorManagable.h"

#include <QObject>

namespace kairu {

// Hides the pointer for the whole app while the user works with the keyboard; the first pointer movement
// the app sees shows it again. The check runs one turn after the movement, so the movement is delivered
// first and several queued movements show the pointer once.
class CursorManager final : public QObject, public CursorManagable
{
    Q_OBJECT

public:
    explicit CursorManager(QObject* parent = nullptr);
    ~CursorManager() override;

    // Hides the pointer unless this manager already has; without a graphical application it does nothing.
    void hideCursor() override;
    bool isCursorHidden() const override { return m_isHidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startMonitoringMouseMovement();
    void stopMonitoringMouseMovement();
    void showCursorIfHidden();

    bool m_isHidden = false;
    bool m_monitoring = false;
};

} // namespace kairu
