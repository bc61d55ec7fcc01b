#pragma once

#include "platform/codable/EnumText.h"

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

} // namespace kairu
