#pragma once

#include "platform/codable/EnumText.h"

#include <QMap>
#include <QObject>

namespace kairu {

// The parts of the screens that can be switched off while debugging the interface.
enum class DebugFlagVariant { showIntention, showTimer, showNotes, showKeyboardShortcuts };
KAIRU_ENUM_TEXT(DebugFlagVariant, {DebugFlagVariant::showIntention, "showIntention"},
                {DebugFlagVariant::showTimer, "showTimer"}, {DebugFlagVariant::showNotes, "showNotes"},
                {DebugFlagVariant::showKeyboardShortcuts, "showKeyboardShortcuts"})

// The view debug flags. Every flag exists from the start and is on; views that read one follow its changes.
class DebugFlagManager final : public QObject
{
    Q_OBJECT

public:
    using Variant = DebugFlagVariant;
    using State = QMap<Variant, bool>;

    // The one instance the views read, made on first use.
    static DebugFlagManager& shared();

    DebugFlagManager();

    const State& state() const { return m_state; }
    bool isOn(Variant variant) const { return m_state.value(variant, true); }
    void setState(State state);

Q_SIGNALS:
    void stateChanged(const kairu::DebugFlagManager::State& state);

private:
    State m_state;
};

} // namespace kairu
