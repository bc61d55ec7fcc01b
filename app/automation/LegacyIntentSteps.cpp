/*
 * Runs one step of an older intent by asking the handler object which handling interface it
 * implements, then calling that interface with the intent cast to its concrete type. Each of the
 * three steps has two forms: one gets the handler from the model and passes it to the other, which
 * does the work. Results leave in one common shape per step, and a step the handler does not offer
 * comes back as an error text. Handling and options answer through futures, while resolving
 * answers at once.
 */
#include "app/automation/LegacyIntentSteps.h"

#include "app/automation/IntentHandlerModel.h"
#include "app/automation/types/LegacyIntentTransport.h"

namespace kairu::LegacyIntentSteps {

namespace {

using Refusal = tl::unexpected<QString>;

// Moves a concrete response to the heap and returns it as its base type, so that the differing
// response types all fit in one HandleAnswer.
template <class Response> std::shared_ptr<const LegacyIntentResponse> shared(Response response)
{
    return std::make_shared<Response>(std::move(response));
}

// Both values go into a single arg() call, so a "%2" inside the class name would not be taken for
// a placeholder.
Refusal noStep(const LegacyIntent& intent, const QString& step)
{
    return Refusal(QStringLiteral("%1 has no %2").arg(intent.className(), step));
}

// Tries one command interface. No value means the handler does not implement it and the caller
// should try the next; it is not an error.
template <class Intent, class Response>
std::optional<QFuture<HandleAnswer>> handleCommand(const LegacyIntent& intent, LegacyIntentHandler& handler)
{
    auto* handling = dynamic_cast<CommandIntentHandling<Intent, Response>*>(&handler);
    if (!handling)
        return std::nullopt;
    // The command is carried out right here, before the future exists, so the future is already
    // finished when returned.
    return QtFuture::makeReadyFuture(
        HandleAnswer(shared(handling->handle(static_cast<const Intent&>(intent)))));
}

} // namespace

QFuture<HandleAnswer> handle(const LegacyIntent& intent, const LegacyIntentServices& services)
{
    // The result of handleIntent is dereferenced unchecked, so the model must give a handler for
    // this intent. The temporary lives until the nested call has returned.
    return handle(intent, *IntentHandlerModel::handleIntent(intent, services));
}

// The intent and the handler must belong together: only the handler's type is tested, and the
// intent is then cast statically on the strength of that test.
QFuture<HandleAnswer> handle(const LegacyIntent& intent, LegacyIntentHandler& handlerObject)
{
    // A pointer is used because dynamic_cast then gives null on a mismatch, where a reference
    // would throw std::bad_cast.
    LegacyIntentHandler* const handler = &handlerObject;
    const auto ready = [](HandleAnswer answer) { return QtFuture::makeReadyFuture(std::move(answer)); };
    if (auto* start = dynamic_cast<StartSessionIntentHandling*>(handler))
        return ready(shared(start->handle(static_cast<const StartSessionIntent&>(intent))));
    // The one branch whose answer may come later. With Launch::Sync the conversion runs in the
    // thread that finishes the total, or at once if it is already there.
    if (auto* total = dynamic_cast<TotalFocusTimeIntentHandling*>(handler))
        return total->handle(static_cast<const TotalFocusTimeIntent&>(intent))
            .then(QtFuture::Launch::Sync,
                  [](const LegacyIntentAnswer<TotalFocusTimeIntentResponse>& answer) -> HandleAnswer {
                      // The handler's own error text is passed on unchanged.
                      if (!answer)
                          return Refusal(answer.error());
                      return shared(*answer);
                  });
    // The configuration intents offer no handle step of their own.
    if (auto* select = dynamic_cast<SelectProjectIntentHandling*>(handler)) {
        if (auto response = select->handle(static_cast<const SelectProjectIntent&>(intent)))
            return ready(shared(*response));
        return ready(noStep(intent, QStringLiteral("handle step: it only configures a widget")));
    }
    // LastPeriodIntentHandler overrides only the resolve step, so its answer here is the
    // interface's default.
    if (auto* last = dynamic_cast<LastPeriodIntentHandling*>(handler)) {
        if (auto response = last->handle(static_cast<const LastPeriodIntent&>(intent)))
            return ready(shared(*response));
        return ready(noStep(intent, QStringLiteral("handle step: it only configures a widget")));
    }
    // From here on each attempt either answers or falls through to the next pair of intent and
    // response types.
    if (auto answer = handleCommand<FinishSessionIntent, FinishSessionIntentResponse>(intent, *handler))
        return *answer;
    if (auto answer = handleCommand<AbandonSessionOrStopBreakIntent, AbandonSessionOrStopBreakIntentResponse>(
            intent, *handler))
        return *answer;
    if (auto answer =
            handleCommand<ToggleSessionPauseIntent, ToggleSessionPauseIntentResponse>(intent, *handler))
        return *answer;
    if (auto answer = handleCommand<BreakSessionIntent, BreakSessionIntentResponse>(intent, *handler))
        return *answer;
    // Reached when no interface above matched. The caller still gets a finished future, holding an
    // error.
    return ready(Refusal(QStringLiteral("no handler for %1").arg(intent.className())));
}

tl::expected<QVariantList, QString> resolve(const LegacyIntent& intent, const QString& parameter,
                                            const LegacyIntentServices& services)
{
    return resolve(intent, parameter, *IntentHandlerModel::handleIntent(intent, services));
}

// A single-valued parameter gives a list of one dictionary. A known handler asked for a parameter
// it lacks leaves the chain and meets the refusal at the end.
tl::expected<QVariantList, QString> resolve(const LegacyIntent& intent, const QString& parameter,
                                            LegacyIntentHandler& handlerObject)
{
    LegacyIntentHandler* const handler = &handlerObject;
    if (auto* start = dynamic_cast<StartSessionIntentHandling*>(handler)) {
        const auto& request = static_cast<const StartSessionIntent&>(intent);
        if (parameter == u"intention")
            return QVariantList{toTransport(start->resolveIntention(request))};
        if (parameter == u"categoryName")
            return QVariantList{toTransport(start->resolveCategoryName(request))};
    } else if (auto* total = dynamic_cast<TotalFocusTimeIntentHandling*>(handler)) {
        if (parameter == u"period")
            return QVariantList{
                toTransport(total->resolvePeriod(static_cast<const TotalFocusTimeIntent&>(intent)))};
    } else if (auto* last = dynamic_cast<LastPeriodIntentHandling*>(handler)) {
        if (parameter == u"period")
            return QVariantList{
                toTransport(last->resolvePeriod(static_cast<const LastPeriodIntent&>(intent)))};
    } else if (auto* select = dynamic_cast<SelectProjectIntentHandling*>(handler)) {
        if (parameter == u"project") {
            // No results give an empty list, which is still a success and differs from a refusal.
            QVariantList results;
            for (const auto& result : select->resolveProject(static_cast<const SelectProjectIntent&>(intent)))
                results.append(toTransport(result));
            return results;
        }
    }
    // Asking a start-session handler for "project" ends here, with the text: class name, then has
    // no parameter "project" to resolve.
    return noStep(intent, QStringLiteral("parameter \"%1\" to resolve").arg(parameter));
}

tl::expected<QFuture<QVariantList>, QString> options(const LegacyIntent& intent, const QString& parameter,
                                                     const LegacyIntentServices& services)
{
    return options(intent, parameter, *IntentHandlerModel::handleIntent(intent, services));
}

// There are two layers to the answer: the outer one says at once whether such a list exists, and
// the future inside delivers its entries.
tl::expected<QFuture<QVariantList>, QString> options(const LegacyIntent& intent, const QString& parameter,
                                                     LegacyIntentHandler& handlerObject)
{
    LegacyIntentHandler* const handler = &handlerObject;
    // The parameter is part of the condition, so a start handler asked for anything else goes on
    // to the refusal below.
    if (auto* start = dynamic_cast<StartSessionIntentHandling*>(handler);
        start && parameter == u"categoryName")
        return start->provideCategoryNameOptionsCollection(static_cast<const StartSessionIntent&>(intent))
            .then(QtFuture::Launch::Sync, [](const QStringList& titles) {
                QVariantList options;
                for (const QString& title : titles)
                    options.append(title);
                return options;
            });
    if (auto* select = dynamic_cast<SelectProjectIntentHandling*>(handler); select && parameter == u"project")
        return select->provideProjectOptionsCollection(static_cast<const SelectProjectIntent&>(intent))
            .then(QtFuture::Launch::Sync, [](const QList<ProjectWidgetModel>& models) {
                // Unlike the plain titles above, each model has to be put into transport form
                // before it can travel in the list.
                QVariantList options;
                for (const ProjectWidgetModel& model : models)
                    options.append(toTransport(model));
                return options;
            });
    return noStep(intent, QStringLiteral("options for \"%1\"").arg(parameter));
}

} // namespace kairu::LegacyIntentSteps
