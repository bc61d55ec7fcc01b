#pragma once

#include "app/shell/GlobalShortcutName.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <variant>

namespace kairu {

class GlobalShortcutSettings;

// What a key pressed while a recorder listens asks for.
struct RecorderCancel
{
    friend bool operator==(const RecorderCancel&, const RecorderCancel&) = default;
};
struct RecorderClear
{
    friend bool operator==(const RecorderClear&, const RecorderClear&) = default;
};
// Still listening: a modifier alone, or a key the recorder cannot take (with why, empty for a modifier).
struct RecorderWait
{
    QString reason;
    friend bool operator==(const RecorderWait&, const RecorderWait&) = default;
};
using RecorderKeyAction = std::variant<RecorderCancel, RecorderClear, RecorderWait, QKeyCombination>;

// Escape alone cancels, Backspace or Delete alone clears; a key with Ctrl, Alt or Super (Shift may join
// them), or a function key alone or with Shift, is the combination. A global shortcut without those would
// take a key from every other application.
RecorderKeyAction recorderKeyAction(QKeyCombination pressed);

// One recorder of the keyboard-shortcuts page: shows the combination of its name as the backend has it and,
// where the app keeps the combinations, records a new one from the next key press. A refused recording
// keeps the old combination and says why until the next attempt.
class ShortcutRecorderModel final : public QObject
{
    Q_OBJECT

public:
    // How the row works on this desktop.
    enum class Mode {
        pending,     // the desktop has not told yet which backend it offers
        record,      // the app keeps the combinations: click, then press them
        desktop,     // the desktop's portal keeps them
        unavailable, // no system-wide shortcuts here
    };

    // `settings` outlives the model.
    ShortcutRecorderModel(GlobalShortcutSettings& settings, GlobalShortcutName name,
                          QObject* parent = nullptr);
    // A recorder that goes while it listens gives the keys back to the shortcuts.
    ~ShortcutRecorderModel() override;

    GlobalShortcutName name() const { return m_name; }
    Mode mode() const;
    // The combination in force in Linux key names ("Ctrl+Alt+Super+S"), or the portal's description of
    // it; empty when there is none.
    QString combinationText() const;
    // Why the shortcut does not act, or why the last recording was refused; empty when all is well.
    QString message() const;
    bool isRecording() const { return m_recording; }
    bool canConfigure() const;

    // Listens for the next key press; only where the app keeps the combinations.
    void startRecording();
    void stopRecording();
    // A key pressed while listening; false when the recorder does not listen.
    bool keyPressed(QKeyCombination pressed);
    // Asks the desktop to show its own dialog for the combinations it keeps.
    void configure();

Q_SIGNALS:
    void changed();

private:
    void store(std::optional<QKeyCombination> combination);

    GlobalShortcutSettings& m_settings;
    GlobalShortcutName m_name;
    bool m_recording = false;
    QString m_refusal;
};

} // namespace kairu
