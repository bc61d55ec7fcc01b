#pragma once

#include "app/model/project/ProjectStatus.h"
#include "app/model/record/RecordFields.h"

namespace kairu {

// A category as user scripts and shortcuts receive it: the colour as its hex text.
struct ProjectWithRawHexColor
{
    QString id;
    QString title;
    ProjectStatus status = ProjectStatus::active;
    QString hexColor;

    static constexpr auto jsonFields()
    {
        using P = ProjectWithRawHexColor;
        return std::tuple{field("id", &P::id), field("title", &P::title), field("status", &P::status),
                          field("hexColor", &P::hexColor)};
    }
    KAIRU_RECORD_EQUALITY(ProjectWithRawHexColor)
};

} // namespace kairu
