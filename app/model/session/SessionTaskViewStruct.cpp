/*
 * Builds the title of a resolved session and converts it back to the plain record, which keeps
 * only the project's id.
 */
#include "app/model/session/SessionTaskViewStruct.h"

#include "app/model/session/TaskNormalizer.h"

namespace kairu {

QString SessionTaskViewStruct::displayedName() const
{
    return TaskNormalizer::normalizeTaskNameAndProjectName(name, std::nullopt, project.title);
}

SessionTaskStruct SessionTaskViewStruct::toSessionTaskStruct() const
{
    return SessionTaskStruct{id, name, notes, startDate, endDate, type, project.id, meta};
}

} // namespace kairu
