#pragma once

#include <QObject>

namespace kairu {

// The todos drawn as blocks after the running session in the day calendar. The blocks come with the
// calendar issue.
class ProjectedTodoModel : public QObject
{
    Q_OBJECT

public:
    explicit ProjectedTodoModel(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
