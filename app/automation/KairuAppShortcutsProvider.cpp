/*
 * Keeps one fixed table of ready-made commands and hands it out in two forms: the table itself by
 * reference, with its tokens as written, and a copy with the application's name filled in. The
 * copy is made anew from the table on each call, so a change of name needs no reset here. Apart
 * from the table, a refresh request is turned into a signal without data; a listener that wants
 * the phrases asks for them itself.
 */
#include "app/automation/KairuAppShortcutsProvider.h"

namespace kairu {

const QList<AppShortcut>& KairuAppShortcutsProvider::appShortcuts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const QList<AppShortcut> shortcuts{
        {QStringLiteral("StartRecentSessionAppIntent"),
         {QStringLiteral("Start recent ${applicationName}"),
          QStringLiteral("Start recent focus ${applicationName}"),
          QStringLiteral("Start last ${applicationName}"),
          QStringLiteral("Start last focus ${applicationName}")},
         QStringLiteral("$start_recent_session"),
         QStringLiteral("arrow.uturn.backward")},
        {QStringLiteral("StartSessionAppIntent"),
         {QStringLiteral("Start focus ${applicationName}"),
          QStringLiteral("Start ${category} on ${applicationName}"),
          QStringLiteral("Start ${category} category on ${applicationName}")},
         QStringLiteral("$start_session"),
         QStringLiteral("play.fill")},
        {QStringLiteral("StopWorkingAppIntent"),
         {QStringLiteral("Stop working on ${applicationName}"), QStringLiteral("Stop ${applicationName}"),
          QStringLiteral("Finish ${applicationName}")},
         QStringLiteral("$stop_working"),
         QStringLiteral("square.fill")},
        {QStringLiteral("TogglePauseSessionAppIntent"),
         {QStringLiteral("Toggle pause on ${applicationName}"),
          QStringLiteral("Pause on ${applicationName}")},
         QStringLiteral("$pause_session"),
         QStringLiteral("pause.fill")},
        {QStringLiteral("TakeABreakAppIntent"),
         {QStringLiteral("Break on ${applicationName}"),
          QStringLiteral("Take a break on ${applicationName}")},
         QStringLiteral("$take_a_break"),
         QStringLiteral("cup.and.saucer.fill")},
        {QStringLiteral("AbandonSessionAppIntent"),
         {QStringLiteral("Abandon ${applicationName}"), QStringLiteral("Abandon on ${applicationName}")},
         QStringLiteral("$abandon_session"),
         QStringLiteral("xmark")},
        {QStringLiteral("UpdateCurrentIntentionAppIntent"),
         {QStringLiteral("Set intention on ${applicationName}"),
          QStringLiteral("Set current intention on ${applicationName}"),
          QStringLiteral("Change intention on ${applicationName}"),
          QStringLiteral("Update ${applicationName} intention")},
         QStringLiteral("$set_current_intention"),
         QStringLiteral("pencil.tip.crop.circle.badge.arrow.forward")},
        {QStringLiteral("CurrentSessionStateAppIntent"),
         {QStringLiteral("What's current ${applicationName}?"),
          QStringLiteral("Current active ${applicationName}"),
          QStringLiteral("Current status of ${applicationName}"),
          QStringLiteral("What's ${applicationName} status"),
          QStringLiteral("What's ${applicationName} current status")},
         QStringLiteral("$current_session_state"),
         QStringLiteral("person.fill.checkmark")},
    };
    return shortcuts;
}

QList<AppShortcut> KairuAppShortcutsProvider::appShortcuts(const QString& applicationName)
{
    // Taken by value on purpose: the edits below detach this list from the shared table, which
    // keeps its tokens for the next call.
    QList<AppShortcut> named = appShortcuts();
    // Both loops need non-const references, since replace() edits the phrase in place. With the
    // name "Kairu", "Start ${category} on ${applicationName}" becomes "Start ${category} on
    // Kairu".
    for (AppShortcut& shortcut : named)
        for (QString& phrase : shortcut.phrases)
            phrase.replace(applicationNameToken(), applicationName);
    return named;
}

void KairuAppShortcutsProvider::updateAppShortcutParameters()
{
    // Nothing in the table changes on a refresh, because the phrases hold the "${category}" token
    // and not the titles.
    Q_EMIT appShortcutParametersChanged();
}

} // namespace kairu
