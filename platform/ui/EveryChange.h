#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>

namespace kairu::ui {

// Calls `changed` whenever `source` announces a change of any of its properties: a view that is drawn
// from a whole observable object, not from one property of it. The connections end with `receiver`.
QList<QMetaObject::Connection> onEveryChange(const QObject& source, QObject* receiver,
                                             std::function<void()> changed);

} // namespace kairu::ui
