#pragma once

#include "app/model/project/Project.h"

#include <QByteArray>
#include <QList>

namespace kairu {

// A stored category list read element by element: a category that does not decode is left out (and
// counted), the others keep their order. `readable` is false when the bytes are no JSON array at all.
struct ProjectListDecoding
{
    QList<Project> projects;
    int skipped = 0;
    bool readable = false;

    // Every element read: nothing would be lost by writing the list back.
    bool isComplete() const { return readable && skipped == 0; }
};

ProjectListDecoding decodeProjectList(const QByteArray& bytes);

} // namespace kairu
