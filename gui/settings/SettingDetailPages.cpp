/*
 * Maps a choice in the settings menu to the widget that shows it. buildSettingPage first deals
 * with the pages that do not use the common scrolling frame, then asks settingPageBuilder for the
 * builder of the rest and wraps what it builds. The widgets are built without a parent, so the
 * caller has to place the result in a layout or give it a parent.
 */
#include "gui/settings/SettingDetailPages.h"

#include "app/preferences/SettingScreenRules.h"
#include "gui/design/PlainScrollArea.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QScrollArea>
#include <QWidget>

namespace kairu {

// The pointer leads into `builders`, so it is valid only as long as that object is.
const ViewBuilder<>* settingPageBuilder(const ViewBuilders& builders, PreferenceMenu page)
{
    using P = PreferenceMenu;
    // There is no default case, so a compiler that checks switches can point out a new menu entry
    // that has not been placed here.
    switch (page) {
    case P::General:
        return &builders.settingGeneral;
    case P::Notification:
        return &builders.settingNotification;
    case P::BackgroundSound:
        return &builders.settingBackgroundAudio;
    case P::Calendar:
        return &builders.settingCalendar;
    case P::MenubarAndDock:
        return &builders.settingMenubar;
    case P::Window:
        return &builders.settingWindow;
    case P::SlackBlocker:
        return &builders.settingSlackBlocker;
    case P::AppleShortcut:
        return &builders.settingAppleShortcut;
    case P::AppleScript:
        return &builders.settingAppleScript;
    case P::Display:
        return &builders.settingDisplay;
    case P::Language:
        return &builders.settingLanguage;
    case P::KeyboardShortcut:
        return &builders.settingKeyboardShortcut;
    case P::Support:
        return &builders.settingSupport;
    case P::DeveloperMode:
        return &builders.settingDeveloperMode;
    case P::Account:
        return &builders.accountSettings;
    // Listed by name so that having no builder is a stated choice. Profile and WindowTracker are
    // in this list too, which is why buildSettingPage must handle them before it asks for a
    // builder.
    case P::LiveActivity:
    case P::Session:
    case P::SessionNotification:
    case P::WebsiteBlocker:
    case P::iOSDistractionBlocker:
    case P::AppBlocker:
    case P::WindowTracker:
    case P::Profile:
        break;
    }
    return nullptr;
}

// Text keys, not finished text; built on the first call and shared from then on.
const QStringList& profileExampleKeys()
{
    static const QStringList keys{QStringLiteral("$session_duration_30_min_while_reading"),
                                  QStringLiteral("$block_productive_apps_on_break"),
                                  QStringLiteral("$disable_web_and_app_blocking_while_intention_has_learn"),
                                  QStringLiteral("$disable_notification_on_meeting")};
    return keys;
}

QWidget* buildSettingPage(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                          const std::optional<PreferenceMenu>& page)
{
    const ViewBuilders& builders = context.builders();
    // Comes first because this builder takes the example keys as an extra argument and so does not
    // fit ViewBuilder<>. An empty `page` compares unequal to a value and passes on to the steps
    // below.
    if (page == PreferenceMenu::Profile)
        return builders.settingProfile.build(context, nullptr, profileExampleKeys());
    if (!settingPageIsFramed(page)) {
        // The window tracker frames itself; in a short window it scrolls rather than squeezing its rows
        // over one another.
        return plainScrollArea(builders.settingWindowTracker.build(context, nullptr));
    }
    // Null both for no page and for a page without a builder; the two then end in the same empty
    // frame.
    const ViewBuilder<>* builder = page ? settingPageBuilder(builders, *page) : nullptr;
    QList<QWidget*> content;
    if (builder)
        content << builder->build(context, nullptr);
    // An empty content list is valid here and still gives the frame.
    return new SettingPageScrolling(context.services().appState, mainWindowObserver, nullptr, nullptr,
                                    content);
}

} // namespace kairu
