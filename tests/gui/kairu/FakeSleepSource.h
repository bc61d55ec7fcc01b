#pragma once

#include "AppFixture.h"
#include "platform/workspace/SleepSource.h"

namespace kairu::test {

// The computer's sleep as the test makes it happen; says when the app let it go ahead.
class FakeSleepSource final : public SleepSource
{
    Q_OBJECT

public:
    explicit FakeSleepSource(Trace* trace = nullptr) : m_trace(trace) {}

    void start() override
    {
        started = true;
        if (m_trace)
            m_trace->record(u"sleep:start"_qs);
    }
    void stop() override
    {
        started = false;
        if (m_trace)
            m_trace->record(u"sleep:stop"_qs);
    }
    void allowSleep() override { ++allowed; }

    void sleep() { Q_EMIT willSleep(); }
    void wake() { Q_EMIT didWake(); }

    bool started = false;
    int allowed = 0;

private:
    Trace* m_trace;
};

} // namespace kairu::test
