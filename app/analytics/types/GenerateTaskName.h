#pragma once

#include <QString>

namespace kairu {

struct SessionTaskStruct;
class ProjectServicable;

// "Category: intention" for a session; the category alone when the intention is empty or the empty-name
// placeholder. The category is looked up with the service's fallback, so an unknown id still names one.
QString generateTaskName(const SessionTaskStruct& task, const ProjectServicable& projectService);

} // namespace kairu
