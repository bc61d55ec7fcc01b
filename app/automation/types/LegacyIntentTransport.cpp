/*
 * Converts requests, answers and resolution results of the older intent scheme to variant maps,
 * and requests, categories and activities back from them. Decoding finds the class name in one
 * table, refuses keys that request does not take and then runs the entry's decoder; the first
 * problem ends it with a readable reason. Encoding finds the concrete type by dynamic_cast and
 * leaves unset optionals out of the map. A continued activity goes through the same request
 * decoder, with its activity type as the class name.
 */
#include "app/automation/types/LegacyIntentTransport.h"

#include "app/automation/types/IntegerVariant.h"

#include <QSet>
#include <cmath>
#include <functional>

namespace kairu {

namespace {

using Refusal = tl::unexpected<QString>;

// Looks at the stored type, not at whether a conversion would work: the text "25" is no number
// here, although QVariant could convert it.
bool isNumber(const QVariant& value)
{
    return isIntegerVariant(value) || value.typeId() == QMetaType::Double;
}

Refusal wrongType(const QString& key, const QString& expected)
{
    return Refusal(QStringLiteral("\"%1\" must be %2").arg(key, expected));
}

// Keys outside `known` are refused rather than ignored: a misspelt parameter would otherwise run the
// request without it.
tl::expected<void, QString> onlyKnownKeys(const QVariantMap& map, const QSet<QString>& known,
                                          const QString& what)
{
    // A QVariantMap iterates in key order, so with several unknown keys the reason names the one
    // that sorts first.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!known.contains(it.key()))
            return Refusal(QStringLiteral("%1 takes no \"%2\"").arg(what, it.key()));
    return {};
}

// Has three outcomes: an error for a value of another type, nullopt for a missing key, and
// otherwise the text, where an empty text still counts as given.
tl::expected<std::optional<QString>, QString> optionalText(const QVariantMap& map, const QString& key)
{
    if (!map.contains(key))
        return std::nullopt;
    const QVariant value = map.value(key);
    // Without this check toString() would quietly turn the number 5 into the text "5".
    if (value.typeId() != QMetaType::QString)
        return wrongType(key, QStringLiteral("a text"));
    return value.toString();
}

// A raw period: an integer that `fromRaw` knows; absent means `unknown`.
template <class E>
tl::expected<E, QString> period(const QVariantMap& map, std::optional<E> (*fromRaw)(qint64))
{
    static const QString key = QStringLiteral("period");
    // E{} is the value 0, which is `unknown` in both period enums.
    if (!map.contains(key))
        return E{};
    const QVariant value = map.value(key);
    if (!isIntegerVariant(value))
        return wrongType(key, QStringLiteral("an integer"));
    bool ok = false;
    const qint64 raw = value.toLongLong(&ok);
    // A raw 2 passes, while 4 is refused with "must be 0 to 3, not 4". The range in that message
    // is fixed text that fits both enums because each ends at 3; extending one means changing the
    // text too.
    const auto known = ok ? fromRaw(raw) : std::nullopt;
    if (!known)
        return Refusal(QStringLiteral("\"period\" must be 0 to 3, not %1").arg(value.toString()));
    return *known;
}

DecodedLegacyIntent startSession(const QVariantMap& parameters)
{
    auto intent = std::make_shared<StartSessionIntent>();
    // The result has two layers: the outer one holds the type error, the inner one says whether
    // the key was there. The `*intention` below removes only the outer layer, so a missing key
    // stays nullopt in the intent.
    auto intention = optionalText(parameters, QStringLiteral("intention"));
    if (!intention)
        return Refusal(intention.error());
    auto categoryName = optionalText(parameters, QStringLiteral("categoryName"));
    if (!categoryName)
        return Refusal(categoryName.error());
    intent->intention = *intention;
    intent->categoryName = *categoryName;
    static const QString durationKey = QStringLiteral("durationMinute");
    if (parameters.contains(durationKey)) {
        const QVariant value = parameters.value(durationKey);
        if (!isNumber(value) || !std::isfinite(value.toDouble()))
            return wrongType(durationKey, QStringLiteral("a finite number"));
        intent->durationMinute = value.toDouble();
    }
    return intent;
}

DecodedLegacyIntent selectProject(const QVariantMap& parameters)
{
    auto intent = std::make_shared<SelectProjectIntent>();
    static const QString key = QStringLiteral("project");
    // Returning before `project` is assigned keeps it unset, whereas an empty list in the map goes
    // on and ends as a set but empty list.
    if (!parameters.contains(key))
        return intent;
    const QVariant value = parameters.value(key);
    // A QStringList has a type of its own and is refused here, even though toList() could convert
    // it.
    if (value.typeId() != QMetaType::QVariantList)
        return wrongType(key, QStringLiteral("a list of categories"));
    QList<ProjectWidgetModel> models;
    // One bad item refuses the whole request; no shortened list is passed on.
    for (const QVariant& item : value.toList()) {
        auto model = projectWidgetModelFromTransport(item);
        if (!model)
            return Refusal(model.error());
        models.append(std::move(*model));
    }
    intent->project = std::move(models);
    return intent;
}

// The map can be ignored because these requests have an empty key set, so the key check has
// already refused any entry.
template <class Intent> DecodedLegacyIntent withoutParameters(const QVariantMap&)
{
    return std::make_shared<Intent>();
}

// One request's row in the table: the parameter keys it accepts and the decoder, which relies on
// those keys having been checked before it runs.
struct IntentKind
{
    QSet<QString> keys;
    std::function<DecodedLegacyIntent(const QVariantMap&)> decode;
};

// Built on first use and kept for the life of the process. A new request needs a row here to be
// decoded, and a branch in toTransport if it carries parameters.
const QHash<QString, IntentKind>& intentKinds()
{
    static const QHash<QString, IntentKind> kinds{
        {StartSessionIntent::staticClassName(),
         {{QStringLiteral("intention"), QStringLiteral("categoryName"), QStringLiteral("durationMinute")},
          startSession}},
        {TotalFocusTimeIntent::staticClassName(),
         {{QStringLiteral("period")},
          [](const QVariantMap& parameters) -> DecodedLegacyIntent {
              auto value = period<DatePeriod>(parameters, datePeriodFromRaw);
              if (!value)
                  return Refusal(value.error());
              auto intent = std::make_shared<TotalFocusTimeIntent>();
              intent->period = *value;
              return intent;
          }}},
        {SelectProjectIntent::staticClassName(), {{QStringLiteral("project")}, selectProject}},
        {LastPeriodIntent::staticClassName(),
         {{QStringLiteral("period")},
          [](const QVariantMap& parameters) -> DecodedLegacyIntent {
              // Uses the same "period" key as the focus time request but reads it against another
              // enum: 1 means the last seven days here and today there.
              auto value = period<LastPeriod>(parameters, lastPeriodFromRaw);
              if (!value)
                  return Refusal(value.error());
              auto intent = std::make_shared<LastPeriodIntent>();
              intent->period = *value;
              return intent;
          }}},
        {FinishSessionIntent::staticClassName(), {{}, withoutParameters<FinishSessionIntent>}},
        {AbandonSessionOrStopBreakIntent::staticClassName(),
         {{}, withoutParameters<AbandonSessionOrStopBreakIntent>}},
        {ToggleSessionPauseIntent::staticClassName(), {{}, withoutParameters<ToggleSessionPauseIntent>}},
        {BreakSessionIntent::staticClassName(), {{}, withoutParameters<BreakSessionIntent>}},
    };
    return kinds;
}

// An unset value is left out, not written as an invalid one, which optionalText would refuse as no
// text when the map is read back.
void insertIfPresent(QVariantMap& map, const QString& key, const std::optional<QString>& value)
{
    if (value)
        map.insert(key, *value);
}

QString kindName(ResolutionKind kind)
{
    // There is no default, so compilers that check enum switches can point out a kind added
    // without a name. Reaching the end of the function is undefined behaviour.
    switch (kind) {
    case ResolutionKind::success:
        return QStringLiteral("success");
    case ResolutionKind::confirmationRequired:
        return QStringLiteral("confirmationRequired");
    case ResolutionKind::disambiguation:
        return QStringLiteral("disambiguation");
    }
    Q_UNREACHABLE();
}

// Gives each resolution result the same shape, for example kind "success" with value 2 for a
// resolved `thisWeek`.
QVariantMap resolution(ResolutionKind kind, QVariant value)
{
    return {{QStringLiteral("kind"), kindName(kind)}, {QStringLiteral("value"), std::move(value)}};
}

} // namespace

// The name must match exactly, including case. The key check has to come before the decoder, since
// the decoders look up only the keys they know and would pass over a misspelt one.
DecodedLegacyIntent legacyIntentFromTransport(const QString& className, const QVariantMap& parameters)
{
    const auto kind = intentKinds().constFind(className);
    if (kind == intentKinds().cend())
        return Refusal(QStringLiteral("no intent \"%1\"").arg(className));
    if (auto known = onlyKnownKeys(parameters, kind->keys, className); !known)
        return Refusal(known.error());
    return kind->decode(parameters);
}

// Writes the parameters only. The class name is not in the map, so reading it back needs
// className() alongside; the commands without parameters give an empty map.
QVariantMap toTransport(const LegacyIntent& intent)
{
    QVariantMap map;
    if (const auto* start = dynamic_cast<const StartSessionIntent*>(&intent)) {
        insertIfPresent(map, QStringLiteral("intention"), start->intention);
        insertIfPresent(map, QStringLiteral("categoryName"), start->categoryName);
        if (start->durationMinute)
            map.insert(QStringLiteral("durationMinute"), *start->durationMinute);
    } else if (const auto* total = dynamic_cast<const TotalFocusTimeIntent*>(&intent)) {
        // An `unknown` period is written as 0, which decodes to the same value as a missing key.
        map.insert(QStringLiteral("period"), int(total->period));
    } else if (const auto* last = dynamic_cast<const LastPeriodIntent*>(&intent)) {
        map.insert(QStringLiteral("period"), int(last->period));
    } else if (const auto* select = dynamic_cast<const SelectProjectIntent*>(&intent)) {
        // An unset project writes no key and an empty one writes an empty list, so the difference
        // survives the way back.
        if (select->project) {
            QVariantList models;
            for (const ProjectWidgetModel& model : *select->project)
                models.append(toTransport(model));
            map.insert(QStringLiteral("project"), models);
        }
    }
    return map;
}

// Neither the response code nor the activity goes into the map; answers other than the focus time
// one give an empty map.
QVariantMap toTransport(const LegacyIntentResponse& response)
{
    QVariantMap map;
    if (const auto* total = dynamic_cast<const TotalFocusTimeIntentResponse*>(&response)) {
        insertIfPresent(map, QStringLiteral("durationString"), total->durationString);
        map.insert(QStringLiteral("period"), int(total->period));
        if (total->durationMinute)
            map.insert(QStringLiteral("durationMinute"), *total->durationMinute);
    }
    return map;
}

// `displayString` is written even when empty, unlike the other three fields, which appear only
// when set.
QVariantMap toTransport(const ProjectWidgetModel& model)
{
    QVariantMap map{{QStringLiteral("displayString"), model.displayString}};
    insertIfPresent(map, QStringLiteral("identifier"), model.identifier);
    insertIfPresent(map, QStringLiteral("title"), model.title);
    insertIfPresent(map, QStringLiteral("pronunciationHint"), model.pronunciationHint);
    return map;
}

tl::expected<ProjectWidgetModel, QString> projectWidgetModelFromTransport(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return Refusal(QStringLiteral("a category must be a dictionary"));
    const QVariantMap map = value.toMap();
    static const QSet<QString> keys{QStringLiteral("identifier"), QStringLiteral("displayString"),
                                    QStringLiteral("title"), QStringLiteral("pronunciationHint")};
    if (auto known = onlyKnownKeys(map, keys, QStringLiteral("a category")); !known)
        return Refusal(known.error());
    ProjectWidgetModel model;
    // Pairs each key with a pointer to the field it fills in the local `model`, so the three
    // optional texts share one type check. A missing key sets its field to nullopt.
    for (auto [key, field] : {std::pair{QStringLiteral("identifier"), &model.identifier},
                              std::pair{QStringLiteral("title"), &model.title},
                              std::pair{QStringLiteral("pronunciationHint"), &model.pronunciationHint}}) {
        auto text = optionalText(map, key);
        if (!text)
            return Refusal(text.error());
        *field = *text;
    }
    auto display = optionalText(map, QStringLiteral("displayString"));
    if (!display)
        return Refusal(display.error());
    // A missing display text is no error: it becomes an empty one and can't be told from an empty
    // text that was sent.
    model.displayString = display->value_or(QString());
    return model;
}

QVariantMap toTransport(const StringResolutionResult& result)
{
    return resolution(result.kind, result.value);
}

QVariantMap toTransport(const DatePeriodResolutionResult& result)
{
    return resolution(result.kind, int(result.value));
}

QVariantMap toTransport(const LastPeriodResolutionResult& result)
{
    return resolution(result.kind, int(result.value));
}

QVariantMap toTransport(const ProjectWidgetModelResolutionResult& result)
{
    QVariantList models;
    for (const ProjectWidgetModel& model : result.models)
        models.append(toTransport(model));
    // A success carries its one model; the other kinds their list (empty for a confirmation of none).
    if (result.kind == ResolutionKind::success && models.size() == 1)
        return resolution(result.kind, models.first());
    return resolution(result.kind, models);
}

// Both entries are optional, but one of the wrong type or an unknown key refuses the whole
// activity.
tl::expected<UserActivity, QString> userActivityFromTransport(const QString& activityType,
                                                              const QVariantMap& activity)
{
    static const QString userInfoKey = QStringLiteral("userInfo");
    static const QString intentKey = QStringLiteral("intent");
    if (auto known = onlyKnownKeys(activity, {userInfoKey, intentKey}, QStringLiteral("an activity")); !known)
        return Refusal(known.error());
    UserActivity continued;
    continued.activityType = activityType;
    if (activity.contains(userInfoKey)) {
        const QVariant userInfo = activity.value(userInfoKey);
        if (userInfo.typeId() != QMetaType::QVariantMap)
            return wrongType(userInfoKey, QStringLiteral("a dictionary"));
        continued.userInfo = userInfo.toMap();
    }
    if (activity.contains(intentKey)) {
        const QVariant parameters = activity.value(intentKey);
        if (parameters.typeId() != QMetaType::QVariantMap)
            return wrongType(intentKey, QStringLiteral("a dictionary"));
        // The activity type must name a known request only when "intent" is present; without it
        // any type is accepted as it stands. With type "StartSessionIntent", the entry holds that
        // request's parameters and passes the same checks as a direct request.
        auto intent = legacyIntentFromTransport(activityType, parameters.toMap());
        if (!intent)
            return Refusal(intent.error());
        continued.interactionIntent = std::move(*intent);
    }
    return continued;
}

} // namespace kairu
