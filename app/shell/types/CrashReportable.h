#pragma once

#include <QList>

namespace kairu {

// The crash-report and usage-report client, started once at launch. No such client is part of this build:
// the null one reports nothing, and the app hands it no secret and no address of the user.
class CrashReportable
{
public:
    enum class Service { usageReports, crashReports };

    virtual ~CrashReportable() = default;
    virtual void start(const QList<Service>& services) = 0;
};

class NullCrashReporter final : public CrashReportable
{
public:
    void start(const QList<Service>&) override {}
};

} // namespace kairu
