/*
 * Keeps the default key and the localisation keys of each shortcut in one table, which the lookups
 * reach through rowOf. The enum value itself is the row index, so the rows must stay in the enum's
 * order.
 */
#include "app/shell/GlobalShortcutName.h"

namespace kairu {

namespace {

struct Row
{
    GlobalShortcutName name;
    Qt::Key key;
    const char* titleKey;
    const char* subtitleKey; // null: the row has none
};

// The defaults share their modifiers, so the key alone tells them apart and has to be unique in
// this table.
constexpr Row rows[] = {
    {GlobalShortcutName::showKairu, Qt::Key_Equal, "$toggle_session_timer", nullptr},
    {GlobalShortcutName::showLog, Qt::Key_A, "$toggle_session_report", nullptr},
    {GlobalShortcutName::startSession, Qt::Key_S, "$start_session_with_no_intention",
     "$start_session_with_no_intention_details"},
    {GlobalShortcutName::startLastSession, Qt::Key_K, "$start_session_with_last_intention",
     "$start_session_with_last_intention_details"},
    {GlobalShortcutName::pauseSession, Qt::Key_P, "$toggle_session_pause", "$toggle_session_pause_details"},
    {GlobalShortcutName::abandonSession, Qt::Key_X, "$abandon_session_or_stop_break",
     "$progress_would_not_be_saved"},
    {GlobalShortcutName::finishSession, Qt::Key_F, "$finish_session_or_break", "$progress_would_be_saved"},
    {GlobalShortcutName::repeatSession, Qt::Key_E, "$repeat_session", nullptr},
    {GlobalShortcutName::breakSession, Qt::Key_B, "$take_a_break", "$progress_would_be_saved"},
    {GlobalShortcutName::toggleBackgroundSound, Qt::Key_QuoteLeft, "$toggle_background_sound", nullptr},
    {GlobalShortcutName::decrementBy5, Qt::Key_Comma, "-5", nullptr},
    {GlobalShortcutName::incrementBy5, Qt::Key_Period, "+5", nullptr},
    {GlobalShortcutName::toggleMiniPlayerWindow, Qt::Key_J, "$toggle_mini_player_window", nullptr},
};

const Row& rowOf(GlobalShortcutName name)
{
    // For example, pauseSession has the value 4 and gets the fifth row, with Key_P. The index is
    // not checked: a name added to the enum needs a row at the same position.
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

std::optional<QString> subtitleKey(GlobalShortcutName name)
{
    // The null check keeps "no subtitle" distinct from an empty one, as fromLatin1 would turn a
    // null pointer into an empty string.
    const char* key = rowOf(name).subtitleKey;
    return key ? std::optional(QString::fromLatin1(key)) : std::nullopt;
}

} // namespace kairu
