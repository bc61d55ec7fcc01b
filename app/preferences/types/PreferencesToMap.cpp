/*
 * Lays out the settings sidebar in one table and derives the shorter lists from it. The data runs
 * one way: `allSettingSections()` gives the full table, `listedSettingSections()` leaves out the
 * rows not listed in this app, `preferencesToMap()` keeps that result, and `flatSettingMenu()`
 * strips it down to a plain list of pages. The last two are made on first use, and asking for the
 * flat list first builds the sections too, so callers need no set order.
 */
#include "app/preferences/types/PreferencesToMap.h"

namespace kairu {

namespace {

using Availablity = SettingStruct::Availablity;
using enum PreferenceMenu;

SettingStruct row(PreferenceMenu page, const char* symbol, int indentation, Availablity availability)
{
    return {page, QString::fromLatin1(symbol), indentation, availability};
}

} // namespace

QList<SettingSectionStruct> allSettingSections()
{
    // The order here is also the order in which the page commands step. Each page has one row:
    // stepping looks a page up by its first position, so from the second row of a page listed
    // twice it would jump back to the neighbours of the first.
    return {
        {QStringLiteral("$session"),
         QStringLiteral("blue"),
         {row(General, "gearshape", 0, Availablity::all),
          row(Notification, "bell.badge.fill", 0, Availablity::all),
          row(BackgroundSound, "music.note", 0, Availablity::all),
          row(Calendar, "calendar", 0, Availablity::all)}},
        {QStringLiteral("$distraction_blocker"),
         QStringLiteral("indigo"),
         {row(Profile, "square.stack.3d.up", 0, Availablity::all),
          row(Session, "deskclock.fill", 1, Availablity::all),
          row(SessionNotification, "bell.and.waveform.fill", 1, Availablity::all),
          row(WebsiteBlocker, "globe", 1, Availablity::macOS),
          row(AppBlocker, "hand.app.fill", 1, Availablity::macOS),
          row(iOSDistractionBlocker, "hand.app.fill", 1, Availablity::iOS),
          row(SlackBlocker, "text.bubble", 0, Availablity::all)}},
        {QStringLiteral("$os"),
         QStringLiteral("purple"),
         {row(MenubarAndDock, "menubar.rectangle", 0, Availablity::macOS),
          row(Window, "macwindow", 0, Availablity::macOS),
          row(WindowTracker, "macwindow", 0, Availablity::macOS),
          row(LiveActivity, "clock.badge", 0, Availablity::none)}},
        {QStringLiteral("$automation"),
         QStringLiteral("pink"),
         {row(AppleShortcut, "greaterthan", 0, Availablity::all),
          row(AppleScript, "function", 0, Availablity::macOS)}},
        {QStringLiteral("$accessibility"),
         QStringLiteral("red"),
         {row(Display, "sun.max.fill", 0, Availablity::all),
          row(Language, "quote.bubble", 0, Availablity::all),
          row(KeyboardShortcut, "keyboard.fill", 0, Availablity::all)}},
        {QStringLiteral("$support"),
         QStringLiteral("orange"),
         {row(Account, "person.fill", 0, Availablity::all),
          row(Support, "questionmark.circle.fill", 0, Availablity::all),
          row(DeveloperMode, "laptopcomputer.trianglebadge.exclamationmark", 0, Availablity::all)}},
    };
}

QList<SettingSectionStruct> listedSettingSections(const QList<SettingSectionStruct>& sections)
{
    QList<SettingSectionStruct> listed;
    for (const SettingSectionStruct& section : sections) {
        QList<SettingStruct> rows;
        for (const SettingStruct& item : section.items)
            if (item.isListed())
                rows.append(item);
        // Title and colour carry over and only the rows change: "$os" goes in with four rows and
        // comes out with three, as LiveActivity is marked `none`.
        if (!rows.isEmpty())
            listed.append({section.title, section.color, rows});
    }
    return listed;
}

const QList<SettingSectionStruct>& preferencesToMap()
{
    // A function-local static: built once, and a second thread arriving meanwhile waits for it.
    static const QList<SettingSectionStruct> sections = listedSettingSections(allSettingSections());
    return sections;
}

const QList<PreferenceMenu>& flatSettingMenu()
{
    // The table's 23 rows come down to 21 pages here, without iOSDistractionBlocker and
    // LiveActivity; the lambda lets the static list be filled in one go.
    static const QList<PreferenceMenu> pages = [] {
        QList<PreferenceMenu> flat;
        for (const SettingSectionStruct& section : preferencesToMap())
            for (const SettingStruct& item : section.items)
                flat.append(item.variant);
        return flat;
    }();
    return pages;
}

} // namespace kairu
