#pragma once

#include "app/automation/types/LegacyIntentEnums.h"
#include "app/automation/types/ProjectWidgetModel.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// A request of the older intent scheme, known by its class name. Every parameter is optional: absent when
// the user gave nothing.
class LegacyIntent
{
public:
    virtual ~LegacyIntent() = default;
    virtual QString className() const = 0;
};

class StartSessionIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("StartSessionIntent"); }
    QString className() const override { return staticClassName(); }

    std::optional<QString> intention;
    std::optional<QString> categoryName;
    // Minutes; a fraction may come with it and is dropped where the session starts.
    std::optional<double> durationMinute;
};

class TotalFocusTimeIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("TotalFocusTimeIntent"); }
    QString className() const override { return staticClassName(); }

    DatePeriod period = DatePeriod::unknown;
};

class SelectProjectIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("SelectProjectIntent"); }
    QString className() const override { return staticClassName(); }

    // None when nothing was chosen; an empty list when the choice was emptied.
    std::optional<QList<ProjectWidgetModel>> project;
};

class LastPeriodIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("LastPeriodIntent"); }
    QString className() const override { return staticClassName(); }

    LastPeriod period = LastPeriod::unknown;
};

class FinishSessionIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("FinishSessionIntent"); }
    QString className() const override { return staticClassName(); }
};

class AbandonSessionOrStopBreakIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("AbandonSessionOrStopBreakIntent"); }
    QString className() const override { return staticClassName(); }
};

class ToggleSessionPauseIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("ToggleSessionPauseIntent"); }
    QString className() const override { return staticClassName(); }
};

class BreakSessionIntent final : public LegacyIntent
{
public:
    static QString staticClassName() { return QStringLiteral("BreakSessionIntent"); }
    QString className() const override { return staticClassName(); }
};

} // namespace kairu
