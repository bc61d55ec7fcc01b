#pragma once

#include <QString>

namespace kairu {

struct SessionTaskStruct;
struct Project;
class ProjectServicable;

// "Category: intention" for a session; the category alone when the intention is empty or the empty-name
// placeholder. The category is looked up with the service's fallback, so an unknown id still names one.
QString generateTaskName(const SessionTaskStruct& task, const ProjectServicable& projectService);
// The same for a session named `name` whose category was looked up already.
QString generateTaskName(const QString& name, const Project& project);

} // namespace kairu
