/*
 * Supplies the fixed table of shortcuts that a settings page lists as text. Two small helpers turn
 * literals into keys and rows, and the table is built from them once, then handed out by
 * reference. No key is bound or read here, so a changed binding elsewhere does not show up until
 * its row is edited too.
 */
#include "gui/settings/KeyboardShortcutReference.h"

namespace kairu {

// The reference stays valid until the program ends, so callers may iterate over it without
// copying.
const QList<KeyboardShortcutReferenceGroup>& keyboardShortcutReference()
{
    using K = KeyboardShortcutKeyView::Variant::Kind;
    using V = KeyboardShortcutKeyView::Variant;
    // A raw key carries literal text, such as "1" or "40m", where the K values name a key by kind.
    // Both convert to V, so {K::Command, raw("1")} is a list of two keys.
    const auto raw = [](const char* text) { return V::Raw(QString::fromUtf8(text)); };
    // Titles are read as Latin-1, so a title literal must not hold characters outside it; key text
    // goes through UTF-8 instead.
    const auto row = [](const char* title, QList<V> keys) {
        return KeyboardShortcutReferenceRow{QString::fromLatin1(title), std::move(keys)};
    };
    // Initialised on the first call only, and by one thread even if several arrive together. A
    // combination may appear more than once: Command, Shift and "p" stands under both pausing and
    // continuing a session, and Command, Shift and "f" finishes either a session or a break.
    static const QList<KeyboardShortcutReferenceGroup> groups{
        {QStringLiteral("$general"),
         QStringLiteral("$sidebar_example_subtitle"),
         {row("$session", {K::Command, raw("1")}), row("$report", {K::Command, raw("2")}),
          row("$other", {K::Command, raw("3++")}),
          row("$next_sidebar_item", {K::Command, K::Opt, K::Ctrl, K::Down}),
          row("$prev_sidebar_item", {K::Command, K::Opt, K::Ctrl, K::Up})}},
        {QStringLiteral("$timer"),
         std::nullopt,
         {row("$focus_input", {K::Command, raw("i")}), row("$category", {K::Command, K::Shift, raw("c")}),
          row("$cancel_input", {K::Esc}), row("$start_session_or_submit_reflection", {K::Command, K::Return}),
          row("-5", {K::Command, K::Shift, raw(",")}), row("+5", {K::Command, K::Shift, raw(".")})}},
        {QStringLiteral("$intention"),
         std::nullopt,
         {row("$type_@_to_change_category", {raw("@"), K::Plus, raw("Gene...")}),
          row("$30m_1h_to_change_duration", {K::Plus, raw("40m")})}},
        {QStringLiteral("$suggestion"),
         std::nullopt,
         {row("$prev_suggestion", {K::Up}), row("$next_suggestion", {K::Down}),
          row("$commit_suggestion", {K::Return})}},
        {QStringLiteral("$report"),
         std::nullopt,
         {row("$prev_day", {K::Left}), row("$next_day", {K::Right}),
          row("$today", {K::Command, K::Opt, raw("0")}), row("$day", {K::Command, K::Opt, raw("1")}),
          row("$week", {K::Command, K::Opt, raw("2")}), row("$month", {K::Command, K::Opt, raw("3")})}},
        {QStringLiteral("$session"),
         std::nullopt,
         {row("$pause_session", {K::Command, K::Shift, raw("p")}),
          row("$continue_session", {K::Command, K::Shift, raw("p")}),
          row("$take_a_break", {K::Command, K::Shift, raw("b")}),
          row("$finish_session", {K::Command, K::Shift, raw("f")}),
          row("$repeat_session", {K::Command, K::Shift, raw("e")}),
          row("$abandon_session", {K::Command, K::Shift, raw("x")}),
          row("$background_sound", {K::Command, K::Shift, raw("m")})}},
        {QStringLiteral("$break"),
         std::nullopt,
         {row("$start_session", {K::Command, K::Return}),
          row("$finish_break", {K::Command, K::Shift, raw("f")}),
          row("$abandon_break", {K::Command, K::Shift, raw("x")}),
          row("$background_sound", {K::Command, K::Shift, raw("m")})}},
    };
    return groups;
}

} // namespace kairu
