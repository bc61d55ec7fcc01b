#pragma once

#include "platform/codable/EnumText.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

namespace kairu {

namespace UsageInstrumentation {

// The usage events raised so far; the catalogue grows with the screens that raise them.
enum class EventName {
    DeleteSession,
    AddCategory,
    FinishedHeroOnboarding,
    AddSession,
    AddBreak,
    TakeABreak,
    StartSession,
    StopWorking,
    PauseSession,
    AbandonSession,
    AbandonBreak,
    RepeatSession,
    IncrementSessionBy,
    DecrementSessionBy,
    IncrementBreakBy,
    DecrementBreakBy,
    SetBackgroundSound,
    InAppOnboarding,
    FirstInstall,
    LogOut,
    DataControllerCrash,
    DeleteCalendar,
    MagnifyCalendar,
    DemagnifyCalendar,
    RequestPassword,
    LogIn,
    AccountProfession,
    AccountAgeGroup,
    EditSession,
    EditBreak,
    DeleteBreak,
    ExportData,
    AddCalendar,
    EditCalendar
};
KAIRU_ENUM_TEXT(
    EventName, {EventName::DeleteSession, "DeleteSession"}, {EventName::AddCategory, "AddCategory"},
    {EventName::FinishedHeroOnboarding, "FinishedHeroOnboarding"}, {EventName::AddSession, "AddSession"},
    {EventName::AddBreak, "AddBreak"}, {EventName::TakeABreak, "TakeABreak"},
    {EventName::StartSession, "StartSession"}, {EventName::StopWorking, "StopWorking"},
    {EventName::PauseSession, "PauseSession"}, {EventName::AbandonSession, "AbandonSession"},
    {EventName::AbandonBreak, "AbandonBreak"}, {EventName::RepeatSession, "RepeatSession"},
    {EventName::IncrementSessionBy, "IncrementSessionBy"},
    {EventName::DecrementSessionBy, "DecrementSessionBy"}, {EventName::IncrementBreakBy, "IncrementBreakBy"},
    {EventName::DecrementBreakBy, "DecrementBreakBy"}, {EventName::SetBackgroundSound, "SetBackgroundSound"},
    {EventName::InAppOnboarding, "InAppOnboarding"}, {EventName::FirstInstall, "FirstInstall"},
    {EventName::LogOut, "LogOut"}, {EventName::DataControllerCrash, "DataController crash"},
    {EventName::DeleteCalendar, "DeleteCalendar"}, {EventName::MagnifyCalendar, "MagnifyCalendar"},
    {EventName::DemagnifyCalendar, "DemagnifyCalendar"}, {EventName::RequestPassword, "RequestPassword"},
    {EventName::LogIn, "LogIn"}, {EventName::AccountProfession, "AccountProfession"},
    {EventName::AccountAgeGroup, "AccountAgeGroup"}, {EventName::EditSession, "EditSession"},
    {EventName::EditBreak, "EditBreak"}, {EventName::DeleteBreak, "DeleteBreak"},
    {EventName::ExportData, "ExportData"}, {EventName::AddCalendar, "AddCalendar"},
    {EventName::EditCalendar, "EditCalendar"})

// Where an event was raised, sent as its "source" property; the catalogue grows with the screens.
enum class Source {
    IdleViewStartButton,
    IdleViewKeyboardShortcut,
    IdleViewRotatingHand,
    WorkingViewButton,
    WorkingViewKeyboardShortcut,
    BreakViewButton,
    BreakViewStartButton,
    BreakViewKeyboardShortcut,
    BreakViewFinishButton,
    RestViewBackgroundSoundToggleButton,
    WorkingViewQuickSettingBackgroundSoundToggleButton,
    RestViewQuickSettingBackgroundSoundToggleButton,
    SettingViewBackgroundSoundToggleButton,
    MiniPlayer,
    MiniPlayerWorkingToggleButton,
    AddCategoryTaskSuggestionTypeahead,
    MacOSGoesToSleep,
    GlobalKeyboardShortcut,
    MenubarContextButton,
    KeyboardShortcutMagnifyCalendar,
    MenuBarMagnifyCalendar,
    KeyboardShortcutDemagnifyCalendar,
    MenuBarDemagnifyCalendar,
    SessionFormCalendarDrag,
    SessionFormMainButton,
    UserCalendar, // an event of the user's calendars in the day calendar
    TimelineItem,
    RecentNotes,
    AnalyticsViewButton,
    SettingGeneralViewButton,
    SessionCalendar,         // a session block of the day calendar
    TrackPadMagnifyCalendar, // the end of a pinch on the day calendar
    TrackPadDemagnifyCalendar
};
KAIRU_ENUM_TEXT(Source, {Source::IdleViewStartButton, "IdleViewStartButton"},
                {Source::IdleViewKeyboardShortcut, "IdleViewKeyboardShortcut"},
                {Source::IdleViewRotatingHand, "IdleViewRotatingHand"},
                {Source::WorkingViewButton, "WorkingViewButton"},
                {Source::WorkingViewKeyboardShortcut, "WorkingViewKeyboardShortcut"},
                {Source::BreakViewButton, "BreakViewButton"},
                {Source::BreakViewStartButton, "BreakViewStartButton"},
                {Source::BreakViewKeyboardShortcut, "BreakViewKeyboardShortcut"},
                {Source::BreakViewFinishButton, "BreakViewFinishButton"},
                {Source::RestViewBackgroundSoundToggleButton, "RestViewBackgroundSoundToggleButton"},
                {Source::WorkingViewQuickSettingBackgroundSoundToggleButton,
                 "WorkingViewQuickSettingBackgroundSoundToggleButton"},
                {Source::RestViewQuickSettingBackgroundSoundToggleButton,
                 "RestViewQuickSettingBackgroundSoundToggleButton"},
                {Source::SettingViewBackgroundSoundToggleButton, "SettingViewBackgroundSoundToggleButton"},
                {Source::MiniPlayer, "MiniPlayer"},
                {Source::MiniPlayerWorkingToggleButton, "MiniPlayerWorkingToggleButton"},
                {Source::AddCategoryTaskSuggestionTypeahead, "AddCategoryTaskSuggestionTypeahead"},
                {Source::MacOSGoesToSleep, "MacOSGoesToSleep"},
                {Source::GlobalKeyboardShortcut, "GlobalKeyboardShortcut"},
                {Source::MenubarContextButton, "MenubarContextButton"},
                {Source::KeyboardShortcutMagnifyCalendar, "KeyboardShortcutMagnifyCalendar"},
                {Source::MenuBarMagnifyCalendar, "MenuBarMagnifyCalendar"},
                {Source::KeyboardShortcutDemagnifyCalendar, "KeyboardShortcutDemagnifyCalendar"},
                {Source::MenuBarDemagnifyCalendar, "MenuBarDemagnifyCalendar"},
                {Source::SessionFormCalendarDrag, "SessionFormCalendarDrag"},
                {Source::SessionFormMainButton, "SessionFormMainButton"},
                {Source::UserCalendar, "UserCalendar"}, {Source::TimelineItem, "TimelineItem"},
                {Source::RecentNotes, "RecentNotes"}, {Source::AnalyticsViewButton, "AnalyticsViewButton"},
                {Source::SettingGeneralViewButton, "SettingGeneralViewButton"},
                {Source::SessionCalendar, "SessionCalendar"},
                {Source::TrackPadMagnifyCalendar, "TrackPadMagnifyCalendar"},
                {Source::TrackPadDemagnifyCalendar, "TrackPadDemagnifyCalendar"})

} // namespace UsageInstrumentation

// What the usage analytics keep about the user, sent with every later event.
struct UserProperty
{
    // The build's edition: "AppStore", "Direct" or "Unknown".
    QString source;

    friend bool operator==(const UserProperty&, const UserProperty&) = default;
};

// Receives usage events. The sink that sends them joins with the onboarding and experiments issue.
class Instrumentable
{
public:
    virtual ~Instrumentable() = default;
    virtual void track(UsageInstrumentation::EventName name, const QVariantMap& properties) = 0;
    // The event without properties.
    void track(UsageInstrumentation::EventName name) { track(name, QVariantMap()); }
    // Forgets the identity the events were sent under; a sink that keeps none has nothing to forget.
    virtual void reset() {}
    // Sends later events under the signed-in user's id (empty for nobody).
    virtual void identify(const QString& userId) { Q_UNUSED(userId) }
    virtual void setUserProperty(const UserProperty& properties) { Q_UNUSED(properties) }
};

// Sends nothing.
class NullInstrumentation final : public Instrumentable
{
public:
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName, const QVariantMap&) override {}
};

// Keeps every event in order, for tests.
class RecordingInstrumentation final : public Instrumentable
{
public:
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName name, const QVariantMap& properties) override
    {
        events.append({name, properties});
    }
    void reset() override { ++resets; }
    void identify(const QString& userId) override { identities.append(userId); }
    void setUserProperty(const UserProperty& properties) override { userProperties.append(properties); }
    QList<QPair<UsageInstrumentation::EventName, QVariantMap>> events;
    QStringList identities;
    QList<UserProperty> userProperties;
    int resets = 0;
};

} // namespace kairu
