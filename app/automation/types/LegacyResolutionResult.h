#pragma once

#include "app/automation/types/LegacyIntentEnums.h"
#include "app/automation/types/ProjectWidgetModel.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// How one parameter of a request was settled. Only the typed forms exist: a result always holds a value of
// its parameter's own type.
enum class ResolutionKind { success, confirmationRequired, disambiguation };

struct StringResolutionResult
{
    static StringResolutionResult success(QString value)
    {
        return {ResolutionKind::success, std::move(value)};
    }

    ResolutionKind kind = ResolutionKind::success;
    QString value;

    friend bool operator==(const StringResolutionResult&, const StringResolutionResult&) = default;
};

template <class Enum> struct EnumResolutionResult
{
    static EnumResolutionResult success(Enum value) { return {ResolutionKind::success, value}; }
    static EnumResolutionResult confirmationRequired(Enum value)
    {
        return {ResolutionKind::confirmationRequired, value};
    }

    ResolutionKind kind = ResolutionKind::success;
    Enum value{};

    friend bool operator==(const EnumResolutionResult&, const EnumResolutionResult&) = default;
};

using DatePeriodResolutionResult = EnumResolutionResult<DatePeriod>;
using LastPeriodResolutionResult = EnumResolutionResult<LastPeriod>;

struct ProjectWidgetModelResolutionResult
{
    static ProjectWidgetModelResolutionResult success(ProjectWidgetModel model)
    {
        return {ResolutionKind::success, {std::move(model)}};
    }
    static ProjectWidgetModelResolutionResult disambiguation(QList<ProjectWidgetModel> models)
    {
        return {ResolutionKind::disambiguation, std::move(models)};
    }
    // With no model: the user is asked to confirm that none is wanted.
    static ProjectWidgetModelResolutionResult confirmationRequired(std::optional<ProjectWidgetModel> model)
    {
        return {ResolutionKind::confirmationRequired,
                model ? QList<ProjectWidgetModel>{std::move(*model)} : QList<ProjectWidgetModel>{}};
    }

    ResolutionKind kind = ResolutionKind::success;
    // One model for success, the choices for a disambiguation, none or one for a confirmation.
    QList<ProjectWidgetModel> models;

    friend bool operator==(const ProjectWidgetModelResolutionResult&,
                           const ProjectWidgetModelResolutionResult&) = default;
};

} // namespace kairu
