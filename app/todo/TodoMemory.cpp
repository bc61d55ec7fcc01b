#include "app/todo/TodoMemory.h"

namespace kairu {

QMap<QString, Todo>& TodoMemory::memory()
{
    static QMap<QString, Todo> todos;
    return todos;
}

} // namespace kairu
