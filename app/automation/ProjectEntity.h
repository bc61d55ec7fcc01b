#pragma once

#include "app/model/project/Project.h"

#include <QList>
#include <QString>

namespace kairu {

// A category as callers outside the app name it: by id (the default category's is empty), shown by title.
// Saved shortcuts keep the id, so two entities with the same id are the same whatever their titles.
struct ProjectEntity
{
    QString id;
    QString title;

    friend bool operator==(const ProjectEntity& a, const ProjectEntity& b) { return a.id == b.id; }
};

inline ProjectEntity toProjectEntity(const Project& project)
{
    return {project.id, project.title};
}

QList<ProjectEntity> toProjectEntities(const QList<Project>& projects);

} // namespace kairu
