#pragma once

#include "app/automation/types/LegacyIntent.h"
#include "app/automation/types/LegacyIntentResponse.h"
#include "app/automation/types/LegacyResolutionResult.h"

#include <QFuture>
#include <QStringList>
#include <tl/expected.hpp>

namespace kairu {

// A handler for requests of the older intent scheme. Which requests it answers shows in the handling
// interfaces below that it adopts; one that adopts none answers nothing.
class LegacyIntentHandler
{
public:
    virtual ~LegacyIntentHandler() = default;
};

// A request refused as it stands (a value outside its parameter's range), with the reason.
template <class Response> using LegacyIntentAnswer = tl::expected<Response, QString>;

// The steps of each request. A step with a default here is one a handler may leave out; the default means
// "not offered" and the request carries on without it.
class StartSessionIntentHandling
{
public:
    virtual ~StartSessionIntentHandling() = default;
    virtual StartSessionIntentResponse handle(const StartSessionIntent& intent) = 0;
    virtual StringResolutionResult resolveIntention(const StartSessionIntent& intent) = 0;
    virtual StringResolutionResult resolveCategoryName(const StartSessionIntent& intent) = 0;
    virtual QFuture<QStringList> provideCategoryNameOptionsCollection(const StartSessionIntent& intent) = 0;
    virtual std::optional<StartSessionIntentResponse> confirm(const StartSessionIntent&) { return {}; }
    virtual std::optional<QString> defaultCategoryName(const StartSessionIntent&) { return {}; }
};

class TotalFocusTimeIntentHandling
{
public:
    virtual ~TotalFocusTimeIntentHandling() = default;
    virtual QFuture<LegacyIntentAnswer<TotalFocusTimeIntentResponse>>
    handle(const TotalFocusTimeIntent& intent) = 0;
    virtual DatePeriodResolutionResult resolvePeriod(const TotalFocusTimeIntent& intent) = 0;
    virtual std::optional<TotalFocusTimeIntentResponse> confirm(const TotalFocusTimeIntent&) { return {}; }
};

// A configuration request: resolved and offered, never run.
class SelectProjectIntentHandling
{
public:
    virtual ~SelectProjectIntentHandling() = default;
    virtual QList<ProjectWidgetModelResolutionResult> resolveProject(const SelectProjectIntent& intent) = 0;
    virtual QFuture<QList<ProjectWidgetModel>>
    provideProjectOptionsCollection(const SelectProjectIntent& intent) = 0;
    virtual std::optional<SelectProjectIntentResponse> confirm(const SelectProjectIntent&) { return {}; }
    virtual std::optional<SelectProjectIntentResponse> handle(const SelectProjectIntent&) { return {}; }
    virtual std::optional<QList<ProjectWidgetModel>> defaultProject(const SelectProjectIntent&) { return {}; }
};

// A configuration request: resolved, never run.
class LastPeriodIntentHandling
{
public:
    virtual ~LastPeriodIntentHandling() = default;
    virtual LastPeriodResolutionResult resolvePeriod(const LastPeriodIntent& intent) = 0;
    virtual std::optional<LastPeriodIntentResponse> confirm(const LastPeriodIntent&) { return {}; }
    virtual std::optional<LastPeriodIntentResponse> handle(const LastPeriodIntent&) { return {}; }
};

// The four commands that take no parameter.
template <class Intent, class Response> class CommandIntentHandling
{
public:
    virtual ~CommandIntentHandling() = default;
    virtual Response handle(const Intent& intent) = 0;
    virtual std::optional<Response> confirm(const Intent&) { return {}; }
};

using FinishSessionIntentHandling = CommandIntentHandling<FinishSessionIntent, FinishSessionIntentResponse>;
using AbandonSessionOrStopBreakIntentHandling =
    CommandIntentHandling<AbandonSessionOrStopBreakIntent, AbandonSessionOrStopBreakIntentResponse>;
using ToggleSessionPauseIntentHandling =
    CommandIntentHandling<ToggleSessionPauseIntent, ToggleSessionPauseIntentResponse>;
using BreakSessionIntentHandling = CommandIntentHandling<BreakSessionIntent, BreakSessionIntentResponse>;

} // namespace kairu
