#pragma once

#include "app/model/todo/Todo.h"

#include <QMap>
#include <QString>

namespace kairu {

// The todos kept in memory, by id. The built-in todos it starts with come with the todos issue; until then
// it starts empty.
class TodoMemory
{
public:
    static QMap<QString, Todo>& memory();
};

} // namespace kairu
