#pragma once

#include "app/shell/types/UndoRegistrable.h"

#include <QList>
#include <utility>

namespace kairu::test {

// Keeps every undo and redo it is given, for the test to run as the Edit menu would.
class RecordingUndo final : public UndoRegistrable
{
public:
    void registerUndo(std::function<void()> undoAction, std::function<void()> redoAction) override
    {
        registered.append({std::move(undoAction), std::move(redoAction)});
    }
    void reset() override { registered.clear(); }

    QList<std::pair<std::function<void()>, std::function<void()>>> registered;
};

} // namespace kairu::test
