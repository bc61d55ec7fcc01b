#pragma once

#include <QMetaMethod>

class QObject;

namespace kairu {

// Connects every signal `source` declares (QObject's own ones aside) to `signal` of `receiver`, which takes
// no arguments: a view model that holds shared services as nested observables announces each of their
// changes as its own. The connections end with either object; `signal` itself is never relayed to itself.
void relayChanges(QObject& source, QObject& receiver, const QMetaMethod& signal);

} // namespace kairu
