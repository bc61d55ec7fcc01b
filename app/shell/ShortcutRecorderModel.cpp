/*
 * Decides what a key press means to a recorder and keeps the recorder's state in step with the
 * shared shortcut settings. keyPressed passes the press to recorderKeyAction, a pure function, and
 * acts on the variant it returns: cancel, store, clear or go on listening. While m_recording is
 * true the settings have been told to hold the shortcuts back, so each way out of recording, the
 * destructor included, must call setRecording(false).
 */
#include "app/shell/ShortcutRecorderModel.h"

#include "app/shell/GlobalShortcutSettings.h"
#include "platform/shortcuts/ShortcutKeys.h"

namespace kairu {

namespace {

// Lock keys count as modifiers too, so pressing one while recording is ignored without a message.
bool isModifierKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isFunctionKey(Qt::Key key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

} // namespace

// The order of the tests matters. Escape, Backspace and Delete have their special meaning only
// without modifiers, so Ctrl+Escape goes on as a possible combination. Shift+F5 is accepted, while
// Shift+A gets the first reason because Shift alone does not count as held.
RecorderKeyAction recorderKeyAction(QKeyCombination pressed)
{
    const Qt::Key key = pressed.key();
    // The keypad flag tells nothing the key does not; the grab ignores it too.
    const Qt::KeyboardModifiers modifiers = pressed.keyboardModifiers() & ~Qt::KeypadModifier;
    if (isModifierKey(key) || key == Qt::Key_unknown)
        return RecorderWait{};
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape)
        return RecorderCancel{};
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete))
        return RecorderClear{};
    const bool held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held && !(isFunctionKey(key) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier))
        return RecorderWait{QStringLiteral("Use Ctrl, Alt or Super with the key, or a function key.")};
    const QKeyCombination combination(modifiers, key);
    // Checked last, so the user hears about a missing modifier before hearing that the key itself
    // has no symbol to bind.
    if (!keySymbol(key))
        return RecorderWait{QStringLiteral("This key cannot start a system-wide shortcut.")};
    return combination;
}

ShortcutRecorderModel::ShortcutRecorderModel(GlobalShortcutSettings& settings, GlobalShortcutName name,
                                             QObject* parent)
    : QObject(parent), m_settings(settings), m_name(name)
{
    connect(&m_settings, &GlobalShortcutSettings::statusChanged, this, [this](GlobalShortcutName changed) {
        if (changed != m_name)
            return;
        // The backend can change while the recorder listens. Leaving record mode must end the
        // recording here, or the shortcuts would stay held back.
        if (mode() != Mode::record && m_recording) {
            m_recording = false;
            m_settings.setRecording(false);
        }
        // The lambda's parameter hides the signal's name, hence the explicit this.
        Q_EMIT this->changed();
    });
}

ShortcutRecorderModel::~ShortcutRecorderModel()
{
    if (m_recording)
        m_settings.setRecording(false);
}

// An empty kind means the backend is not known yet, which differs from the known answer that there
// is none.
ShortcutRecorderModel::Mode ShortcutRecorderModel::mode() const
{
    const auto kind = m_settings.backendKind();
    if (!kind)
        return Mode::pending;
    switch (*kind) {
    case GlobalShortcutBackendKind::x11:
        return Mode::record;
    case GlobalShortcutBackendKind::portal:
        return Mode::desktop;
    case GlobalShortcutBackendKind::none:
        break;
    }
    return Mode::unavailable;
}

QString ShortcutRecorderModel::combinationText() const
{
    return m_settings.status(m_name).triggerText;
}

QString ShortcutRecorderModel::message() const
{
    // A refusal outranks the backend's status: after a refused recording the old combination may
    // work well, and the status alone would show nothing.
    if (!m_refusal.isEmpty())
        return m_refusal;
    const GlobalShortcutStatus status = m_settings.status(m_name);
    // A cleared shortcut is the user's choice, not a fault.
    if (mode() == Mode::record && status.triggerText.isEmpty() && !status.isAvailable() &&
        status.message == GlobalShortcutBackend::noCombinationMessage())
        return {};
    return status.isAvailable() ? QString() : status.message;
}

bool ShortcutRecorderModel::canConfigure() const
{
    return mode() == Mode::desktop && m_settings.canConfigureShortcuts();
}

void ShortcutRecorderModel::startRecording()
{
    // The guard also keeps a second click from suspending the shortcuts twice.
    if (mode() != Mode::record || m_recording)
        return;
    m_recording = true;
    m_settings.setRecording(true);
    m_refusal.clear();
    Q_EMIT changed();
}

void ShortcutRecorderModel::stopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_settings.setRecording(false);
    Q_EMIT changed();
}

// Returns true for each press that arrives while listening, even one that only leads to more
// waiting.
bool ShortcutRecorderModel::keyPressed(QKeyCombination pressed)
{
    if (!m_recording)
        return false;
    const RecorderKeyAction action = recorderKeyAction(pressed);
    if (std::holds_alternative<RecorderCancel>(action)) {
        stopRecording();
    } else if (std::holds_alternative<RecorderClear>(action)) {
        store(std::nullopt);
    } else if (const auto* wait = std::get_if<RecorderWait>(&action)) {
        // A modifier alone has an empty reason and leaves the shown message in place. Repeating a
        // press with the same reason sends no second signal.
        if (!wait->reason.isEmpty() && wait->reason != m_refusal) {
            m_refusal = wait->reason;
            Q_EMIT changed();
        }
    } else {
        store(std::get<QKeyCombination>(action));
    }
    return true;
}

// Recording ends before the settings are asked to record, so a status signal arriving during that
// call finds the recorder no longer listening. No combination means clear. The refusal is set
// before the signal, so listeners read the final state.
void ShortcutRecorderModel::store(std::optional<QKeyCombination> combination)
{
    m_recording = false;
    m_settings.setRecording(false);
    const auto recorded = m_settings.record(m_name, combination);
    m_refusal = recorded ? QString() : recorded.error();
    Q_EMIT changed();
}

void ShortcutRecorderModel::configure()
{
    if (canConfigure())
        m_settings.configureShortcuts();
}

} // namespace kairu
