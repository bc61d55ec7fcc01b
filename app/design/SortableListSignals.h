#pragma once

#include "app/input/types/SuggestionBoxModelSignals.h"

namespace kairu {

// The signals a sortable list adds to those of its suggestion list, whatever its element type.
class SortableListSignals : public SuggestionBoxModelSignals
{
    Q_OBJECT

public:
    enum class State { Idle, Dragging };
    Q_ENUM(State)

    explicit SortableListSignals(QObject* parent = nullptr) : SuggestionBoxModelSignals(parent) {}

Q_SIGNALS:
    void dropIndexChanged(int index);
    void dragIndexChanged(int index);
    void dragItemChanged();
    void stateChanged(kairu::SortableListSignals::State state);
};

} // namespace kairu
