#pragma once

#include "app/growth/TutorialSchema.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QUrl>
#include <chrono>
#include <memory>

namespace kairu {

class AppState;
class AuthMachineService;
class Instrumentable;
class NewDataPublisher;
class SessionTaskQueryServiceable;

// The getting-started checklist: its steps follow the account, the stored sessions and the calendar setting
// as they change; the guide link and the finishing button. Made once by the app, so the "setup complete"
// alert still comes after the page has gone. GUI thread only.
class TutorialViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds setupCompleteDelay{1000};
    static inline const QString guidePath = QStringLiteral("learn/getting-started-with-kairu-pomodoro-app");

    TutorialViewModel(AppState& appState, AuthMachineService& authController, Instrumentable& instr,
                      SessionTaskQueryServiceable& sessionTaskQueryService, Scheduler& scheduler,
                      QObject* parent = nullptr);
    ~TutorialViewModel() override;

    // Read afresh on every call.
    QList<TutorialSchema> items() const;
    // The guide on the product's website; none when the build names no https site.
    static std::optional<QUrl> guideUrl();

    // Marks the setup as looked at, counts it and opens the guide in the browser.
    void openGuide();
    // Ends the checklist for good: the main page at once, the "setup complete" alert a second later.
    void finish();

Q_SIGNALS:
    // Something a step depends on changed.
    void changed();

private:
    AppState& m_appState;
    AuthMachineService& m_authController;
    Instrumentable& m_instr;
    SessionTaskQueryServiceable& m_sessionTaskQueryService;
    Scheduler& m_scheduler;
    std::unique_ptr<NewDataPublisher> m_newData;
    Cancellable m_setupCompleteAlert;
};

} // namespace kairu
