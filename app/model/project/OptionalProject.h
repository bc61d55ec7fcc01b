/*
 * Holds a category's id with any subset of its other fields, an empty optional meaning the field
 * is not carried.
 */
#pragma once

#include "app/model/project/Project.h"

namespace kairu {

// The partial update of one category.
struct OptionalProject
{
    QString id;
    std::optional<QString> title{};
    std::optional<double> order{};
    std::optional<ProjectStatus> status{};
    std::optional<ColorHash> hexColor{};

    static constexpr auto jsonFields()
    {
        // The names match those in Project::jsonFields. diffed pairs two record types by name, so
        // a name changed on one side alone would count as a difference.
        return std::tuple{field("id", &OptionalProject::id), field("title", &OptionalProject::title),
                          field("order", &OptionalProject::order), field("status", &OptionalProject::status),
                          field("hexColor", &OptionalProject::hexColor)};
    }
    static constexpr bool isDiffable = true;
    KAIRU_RECORD_EQUALITY(OptionalProject)
};

} // namespace kairu
