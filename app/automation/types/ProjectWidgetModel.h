#pragma once

#include <QString>
#include <optional>

namespace kairu {

// A category as the older intents offer and return it: its id, the title shown, and the title again as a
// property of its own.
struct ProjectWidgetModel
{
    ProjectWidgetModel() = default;
    ProjectWidgetModel(std::optional<QString> identifier, QString display,
                       std::optional<QString> pronunciationHint = std::nullopt)
        : identifier(std::move(identifier)), displayString(std::move(display)),
          pronunciationHint(std::move(pronunciationHint))
    {
    }

    std::optional<QString> identifier;
    QString displayString;
    std::optional<QString> pronunciationHint;
    std::optional<QString> title;

    friend bool operator==(const ProjectWidgetModel&, const ProjectWidgetModel&) = default;
};

} // namespace kairu
