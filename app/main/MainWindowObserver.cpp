#include "app/main/MainWindowObserver.h"

namespace kairu {

MainWindowObserver::MainWindowObserver(std::optional<double> mainWindowWidth, QObject* parent)
    : QObject(parent), m_isDoublePaneMode(mainWindowWidth ? *mainWindowWidth >= m_breakpoint : true)
{
}

void MainWindowObserver::invalidateIsIphone(double width)
{
    setIsIphone(false);
    // Not-a-number compares false.
    setIsDoublePaneMode(width >= m_breakpoint);
}

void MainWindowObserver::setIsIphone(bool isIphone)
{
    m_isIphone = isIphone;
    Q_EMIT isIphoneChanged(m_isIphone);
}

void MainWindowObserver::setIsDoublePaneMode(bool isDoublePaneMode)
{
    m_isDoublePaneMode = isDoublePaneMode;
    Q_EMIT isDoublePaneModeChanged(m_isDoublePaneMode);
}

} // namespace kairu
