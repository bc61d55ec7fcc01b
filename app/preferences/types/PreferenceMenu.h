#pragma once

#include "platform/codable/EnumText.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace kairu {

// The pages of the settings screen; the stored text is the case name.
enum class PreferenceMenu {
    General,
    Session,
    SessionNotification,
    Notification,
    BackgroundSound,
    Calendar,
    LiveActivity,
    MenubarAndDock,
    Window,
    WebsiteBlocker,
    iOSDistractionBlocker,
    AppBlocker,
    SlackBlocker,
    AppleShortcut,
    AppleScript,
    Display,
    Language,
    KeyboardShortcut,
    Support,
    DeveloperMode,
    WindowTracker,
    Profile,
    Account
};
KAIRU_ENUM_TEXT(PreferenceMenu, {PreferenceMenu::General, "General"}, {PreferenceMenu::Session, "Session"},
                {PreferenceMenu::SessionNotification, "SessionNotification"},
                {PreferenceMenu::Notification, "Notification"},
                {PreferenceMenu::BackgroundSound, "BackgroundSound"}, {PreferenceMenu::Calendar, "Calendar"},
                {PreferenceMenu::LiveActivity, "LiveActivity"},
                {PreferenceMenu::MenubarAndDock, "MenubarAndDock"}, {PreferenceMenu::Window, "Window"},
                {PreferenceMenu::WebsiteBlocker, "WebsiteBlocker"},
                {PreferenceMenu::iOSDistractionBlocker, "iOSDistractionBlocker"},
                {PreferenceMenu::AppBlocker, "AppBlocker"}, {PreferenceMenu::SlackBlocker, "SlackBlocker"},
                {PreferenceMenu::AppleShortcut, "AppleShortcut"},
                {PreferenceMenu::AppleScript, "AppleScript"}, {PreferenceMenu::Display, "Display"},
                {PreferenceMenu::Language, "Language"},
                {PreferenceMenu::KeyboardShortcut, "KeyboardShortcut"}, {PreferenceMenu::Support, "Support"},
                {PreferenceMenu::DeveloperMode, "DeveloperMode"},
                {PreferenceMenu::WindowTracker, "WindowTracker"}, {PreferenceMenu::Profile, "Profile"},
                {PreferenceMenu::Account, "Account"})

// The page's title key. Two pairs of pages share one: their rows read alike.
QString displayedText(PreferenceMenu page);

namespace PreferenceMenus {
// Every page, in declaration order.
const QList<PreferenceMenu>& allCases();
} // namespace PreferenceMenus

// By stored text, so that a hash survives a reordering of the cases.
size_t qHash(PreferenceMenu page, size_t seed = 0);
// Without this the overload above would hide Qt's own from every unqualified call in this namespace.
using ::qHash;

} // namespace kairu
