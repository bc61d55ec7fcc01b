#pragma once

#include "platform/codable/EnumText.h"

#include <QKeyCombination>
#include <QList>
#include <optional>

namespace kairu {

// The thirteen system-wide shortcuts. Each name's text is the key of the user's combination, wherever it is
// kept; the table order is the order in which they are bound.
enum class GlobalShortcutName {
    showKairu,
    showLog,
    startSession,
    startLastSession,
    pauseSession,
    abandonSession,
    finishSession,
    repeatSession,
    breakSession,
    toggleBackgroundSound,
    decrementBy5,
    incrementBy5,
    toggleMiniPlayerWindow,
};
KAIRU_ENUM_TEXT(GlobalShortcutName, {GlobalShortcutName::showKairu, "showKairu"},
                {GlobalShortcutName::showLog, "showLog"}, {GlobalShortcutName::startSession, "startSession"},
                {GlobalShortcutName::startLastSession, "startLastSession"},
                {GlobalShortcutName::pauseSession, "pauseSession"},
                {GlobalShortcutName::abandonSession, "abandonSession"},
                {GlobalShortcutName::finishSession, "finishSession"},
                {GlobalShortcutName::repeatSession, "repeatSession"},
                {GlobalShortcutName::breakSession, "breakSession"},
                {GlobalShortcutName::toggleBackgroundSound, "toggleBackgroundSound"},
                {GlobalShortcutName::decrementBy5, "decrementBy5"},
                {GlobalShortcutName::incrementBy5, "incrementBy5"},
                {GlobalShortcutName::toggleMiniPlayerWindow, "toggleMiniPlayerWindow"})

// Every name, in table order.
inline QList<GlobalShortcutName> allGlobalShortcutNames()
{
    return enumAllCases<GlobalShortcutName>();
}

// Command, Option and Control with the name's key; on this desktop Ctrl, Alt and Super.
QKeyCombination defaultCombination(GlobalShortcutName name);

// The localisation key of what the shortcut does, as the keyboard-shortcut page titles it.
QString titleKey(GlobalShortcutName name);
// The key of the line under that title on the page, for the names that have one.
std::optional<QString> subtitleKey(GlobalShortcutName name);

} // namespace kairu
