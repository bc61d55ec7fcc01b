#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kairu {

// The profile-creation step's counter: how many progress lines show. Its waits are not tied to the step's
// view: a wait that has begun still raises the counter, or calls `onNext`, after the view has gone, which is
// why each wait holds the model and never the view.
class CreatingProfileModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int curr READ curr NOTIFY currChanged)

public:
    static constexpr int lineCount = 5;
    static constexpr Scheduler::Duration firstLineDelay{80};
    static constexpr Scheduler::Duration nextDelay{300};

    static std::shared_ptr<CreatingProfileModel> create(Scheduler& scheduler, int curr,
                                                        std::function<void()> onNext);

    int curr() const { return m_curr; }
    void inc();
    // The step came on screen: the first line follows shortly.
    void appear();
    // Line `line` (1 to 5) has finished: the next line comes, or after the last `onNext` follows shortly. A
    // line that runs again (shown anew) moves nothing on a second time, so `onNext` comes once.
    void lineFinished(int line);

Q_SIGNALS:
    void currChanged(int curr);

private:
    CreatingProfileModel(Scheduler& scheduler, int curr, std::function<void()> onNext);

    Scheduler& m_scheduler;
    int m_curr;
    std::function<void()> m_onNext;
    std::weak_ptr<CreatingProfileModel> m_self;
    bool m_finishing = false;
    std::vector<Cancellable> m_waits;
};

} // namespace kairu
