#include "app/shell/GlobalShortcutName.h"

namespace kairu {

namespace {

struct Row
{
    GlobalShortcutName name;
    Qt::Key key;
    const char* titleKey;
};

constexpr Row rows[] = {
    {GlobalShortcutName::showKairu, Qt::Key_Equal, "$toggle_session_timer"},
    {GlobalShortcutName::showLog, Qt::Key_A, "$toggle_session_report"},
    {GlobalShortcutName::startSession, Qt::Key_S, "$start_session_with_no_intention"},
    {GlobalShortcutName::startLastSession, Qt::Key_K, "$start_session_with_last_intention"},
    {GlobalShortcutName::pauseSession, Qt::Key_P, "$toggle_session_pause"},
    {GlobalShortcutName::abandonSession, Qt::Key_X, "$abandon_session_or_stop_break"},
    {GlobalShortcutName::finishSession, Qt::Key_F, "$finish_session_or_break"},
    {GlobalShortcutName::repeatSession, Qt::Key_E, "$repeat_session"},
    {GlobalShortcutName::breakSession, Qt::Key_B, "$take_a_break"},
    {GlobalShortcutName::toggleBackgroundSound, Qt::Key_QuoteLeft, "$toggle_background_sound"},
    {GlobalShortcutName::decrementBy5, Qt::Key_Comma, "-5"},
    {GlobalShortcutName::incrementBy5, Qt::Key_Period, "+5"},
    {GlobalShortcutName::toggleMiniPlayerWindow, Qt::Key_J, "$toggle_mini_player_window"},
};

const Row& rowOf(GlobalShortcutName name)
{
    return rows[int(name)];
}

} // namespace

QKeyCombination defaultCombination(GlobalShortcutName name)
{
    // Command → Ctrl, Option → Alt, Control → Super (Qt's Meta), as everywhere in the app.
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, rowOf(name).key);
}

QString titleKey(GlobalShortcutName name)
{
    return QString::fromLatin1(rowOf(name).titleKey);
}

} // namespace kairu
