#pragma once

#include <QObject>

namespace kairu {

class AppDelegate;

// Qt's own quit requests to the application (the session manager's "die" at the end of the desktop session,
// a platform's quit) become the system's quit of the delegate instead of ending the event loop at once.
// Install it on the application.
class QuitEventRouter final : public QObject
{
    Q_OBJECT

public:
    explicit QuitEventRouter(AppDelegate& delegate, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppDelegate& m_delegate;
};

} // namespace kairu
