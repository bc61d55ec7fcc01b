<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="$currently_focusing_on">
        <source>Currently focusing on</source>
        <translation>Currently focusing on</translation>
    </message>
    <message id="$this_tab_will_automatically_restore_when_your_focus_session_has_ended_please_come_back_later">
        <source>This site is blocked while your focus session runs. Please come back later.</source>
        <translation>This site is blocked while your focus session runs. Please come back later.</translation>
    </message>
    <message id="$website_blocker_works_through_proxy">
        <source>Blocking works in browsers that follow the desktop&apos;s proxy settings; on https sites they show a refused connection.</source>
        <translation>Blocking works in browsers that follow the desktop&apos;s proxy settings; on https sites they show a refused connection.</translation>
    </message>
    <message id="$website_blocker_restore_pending">
        <source>The desktop&apos;s proxy settings could not be restored yet. Kairu tries again when a blocking phase ends and at its next start; to restore them now, set the network proxy in the desktop&apos;s settings back to what you use (usually &quot;None&quot;).</source>
        <translation>The desktop&apos;s proxy settings could not be restored yet. Kairu tries again when a blocking phase ends and at its next start; to restore them now, set the network proxy in the desktop&apos;s settings back to what you use (usually &quot;None&quot;).</translation>
    </message>
    <message id="$website_blocker_unavailable">
        <extracomment>%1: why, as the desktop&apos;s proxy settings answered</extracomment>
        <source>Websites cannot be blocked on this desktop: %1</source>
        <translation>Websites cannot be blocked on this desktop: %1</translation>
    </message>
    <message id="$undo_action">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="$toggle_session_timer">
        <source>Show or hide the timer window</source>
        <translation>Show or hide the timer window</translation>
    </message>
    <message id="$toggle_session_report">
        <source>Open the report</source>
        <translation>Open the report</translation>
    </message>
    <message id="$start_session_with_no_intention">
        <source>Start a session</source>
        <translation>Start a session</translation>
    </message>
    <message id="$start_session_with_last_intention">
        <source>Start the last session again</source>
        <translation>Start the last session again</translation>
    </message>
    <message id="$toggle_session_pause">
        <source>Pause or resume the session</source>
        <translation>Pause or resume the session</translation>
    </message>
    <message id="$abandon_session_or_stop_break">
        <source>Abandon the session or break</source>
        <translation>Abandon the session or break</translation>
    </message>
    <message id="$finish_session_or_break">
        <source>Finish the session or break</source>
        <translation>Finish the session or break</translation>
    </message>
    <message id="$repeat_session">
        <source>Repeat the session</source>
        <translation>Repeat the session</translation>
    </message>
    <message id="$take_a_break">
        <source>Take a break</source>
        <translation>Take a break</translation>
    </message>
    <message id="$toggle_background_sound">
        <source>Switch the background sound on or off</source>
        <translation>Switch the background sound on or off</translation>
    </message>
    <message id="-5">
        <source>Five minutes less</source>
        <translation>Five minutes less</translation>
    </message>
    <message id="+5">
        <source>Five minutes more</source>
        <translation>Five minutes more</translation>
    </message>
    <message id="$toggle_mini_player_window">
        <source>Switch the mini player window</source>
        <translation>Switch the mini player window</translation>
    </message>
    <message id="$OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="$cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="$change_leave_title">
        <source>Discard your changes?</source>
        <translation>Discard your changes?</translation>
    </message>
    <message id="$change_leave_subtitle">
        <source>The changes you made will be lost.</source>
        <translation>The changes you made will be lost.</translation>
    </message>
    <message id="$change_leave_primary_action">
        <source>Discard changes</source>
        <translation>Discard changes</translation>
    </message>
    <message id="$are_you_sure_you_want_to_delete %@">
        <source>Are you sure you want to delete %1?</source>
        <translation>Are you sure you want to delete %1?</translation>
    </message>
    <message id="$yes_delete_it">
        <source>Yes, delete it</source>
        <translation>Yes, delete it</translation>
    </message>
    <message id="$are_you_sure_you_want_to_permanently_delete_this_account">
        <source>Are you sure you want to permanently delete this account?</source>
        <translation>Are you sure you want to permanently delete this account?</translation>
    </message>
    <message id="$remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="$items_are_unsynced %lld">
        <source>%1 items are not synced yet</source>
        <translation>%1 items are not synced yet</translation>
    </message>
    <message id="$are_you_sure_logout_details">
        <source>Changes that are not synced will be lost when you log out.</source>
        <translation>Changes that are not synced will be lost when you log out.</translation>
    </message>
    <message id="$yes_logout">
        <source>Yes, log out</source>
        <translation>Yes, log out</translation>
    </message>
    <message id="$cancel_logout">
        <source>Stay logged in</source>
        <translation>Stay logged in</translation>
    </message>
    <message id="$check_for_update">
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message id="$settings_footer_credit">
        <source>Made for focused work.</source>
        <translation>Made for focused work.</translation>
    </message>
    <message id="$new_update_is_available">
        <source>A new update is available</source>
        <translation>A new update is available</translation>
    </message>
    <message id="$new_update_is_available_details">
        <source>Update now to get the newest version of Kairu.</source>
        <translation>Update now to get the newest version of Kairu.</translation>
    </message>
    <message id="$update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="$later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="$let_kairu_notify_you">
        <source>Let Kairu notify you</source>
        <translation>Let Kairu notify you</translation>
    </message>
    <message id="$let_kairu_notify_you_details">
        <source>Kairu tells you when a session or a break ends.</source>
        <translation>Kairu tells you when a session or a break ends.</translation>
    </message>
    <message id="$give_kairu_permission_to_access_notification">
        <source>Give Kairu permission to show notifications, so it can tell you when a session ends and remind you to focus.</source>
        <translation>Give Kairu permission to show notifications, so it can tell you when a session ends and remind you to focus.</translation>
    </message>
    <message id="$tap_here_to_configure_kairu_permission">
        <source>Click here to give Kairu permission</source>
        <translation>Click here to give Kairu permission</translation>
    </message>
    <message id="$daily_reminder">
        <source>Daily reminder</source>
        <translation>Daily reminder</translation>
    </message>
    <message id="$remind_at">
        <source>Remind at</source>
        <translation>Remind at</translation>
    </message>
    <message id="$remind_at_details">
        <source>Kairu reminds you to start focusing at this time on the days switched on below.</source>
        <translation>Kairu reminds you to start focusing at this time on the days switched on below.</translation>
    </message>
    <message id="$turn_off_all_reminders">
        <source>Turn off all reminders</source>
        <translation>Turn off all reminders</translation>
    </message>
    <message id="$push_notification">
        <source>Notifications on your devices</source>
        <translation>Notifications on your devices</translation>
    </message>
    <message id="$push_notification_subtitle">
        <source>Choose which of your signed-in devices the server sends notifications to.</source>
        <translation>Choose which of your signed-in devices the server sends notifications to.</translation>
    </message>
    <message id="$something_went_wrong_try_again">
        <source>Something went wrong. Please try again.</source>
        <translation>Something went wrong. Please try again.</translation>
    </message>
    <message id="$refresh_data">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="$this_device">
        <source>This device</source>
        <translation>This device</translation>
    </message>
    <message id="$next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="$start_session">
        <source>Start session</source>
        <translation>Start session</translation>
    </message>
    <message id="$apple_calendar_prompt_to_delete">
        <source>Delete the Kairu calendar</source>
        <translation>Delete the Kairu calendar</translation>
    </message>
    <message id="$apple_calendar_prompt_to_delete_details">
        <source>Sessions are no longer written to your calendar. You can delete the Kairu calendar in your calendar app.</source>
        <translation>Sessions are no longer written to your calendar. You can delete the Kairu calendar in your calendar app.</translation>
    </message>
    <message id="$apple_calendar_icloud_not_found">
        <source>No cloud calendar found</source>
        <translation>No cloud calendar found</translation>
    </message>
    <message id="$apple_calendar_icloud_not_found_details">
        <source>Kairu writes your sessions into a calendar of your cloud account. Add one to your calendars first.</source>
        <translation>Kairu writes your sessions into a calendar of your cloud account. Add one to your calendars first.</translation>
    </message>
    <message id="$apple_calendar_syncing">
        <source>Syncing your calendar</source>
        <translation>Syncing your calendar</translation>
    </message>
    <message id="$apple_calendar_syncing_details">
        <source>Your sessions are being written to the calendar. This may take a moment.</source>
        <translation>Your sessions are being written to the calendar. This may take a moment.</translation>
    </message>
    <message id="$apple_one_way_calendar_succeed">
        <source>Calendar connected</source>
        <translation>Calendar connected</translation>
    </message>
    <message id="$apple_one_way_calendar_succeed_details">
        <source>Your sessions now appear in the Kairu calendar.</source>
        <translation>Your sessions now appear in the Kairu calendar.</translation>
    </message>
    <message id="$give_kairu_permission_to_access_calendar">
        <source>Choose the folder that holds your calendars</source>
        <translation>Choose the folder that holds your calendars</translation>
    </message>
    <message id="$calendar_show_session_on_calendar">
        <source>Write sessions into the Kairu calendar</source>
        <translation>Write sessions into the Kairu calendar</translation>
    </message>
    <message id="$calendar_show_session_on_calendar_details">
        <source>Each finished focus session is added to the calendar “Kairu: focus” of your cloud account, so your other calendar apps show it too.</source>
        <translation>Each finished focus session is added to the calendar “Kairu: focus” of your cloud account, so your other calendar apps show it too.</translation>
    </message>
    <message id="$calendar_show_calendar_on_session">
        <source>Show your calendar events beside sessions</source>
        <translation>Show your calendar events beside sessions</translation>
    </message>
    <message id="$default_calendar">
        <source>Default calendar</source>
        <translation>Default calendar</translation>
    </message>
    <message id="$default_calendar_duration_minute">
        <source>Default event length (minutes)</source>
        <translation>Default event length (minutes)</translation>
    </message>
    <message id="$use_calendar_duration_for_session_start">
        <source>A session started from an event takes its length</source>
        <translation>A session started from an event takes its length</translation>
    </message>
    <message id="$calendar_hide_all">
        <source>Hide all calendars</source>
        <translation>Hide all calendars</translation>
    </message>
    <message id="$calendar_shown">
        <source>Shown calendars</source>
        <translation>Shown calendars</translation>
    </message>
    <message id="$you_can_change_the_permission_on_settings_page">
        <source>Kairu reads the calendars in that folder. You can choose it on the calendar settings page.</source>
        <translation>Kairu reads the calendars in that folder. You can choose it on the calendar settings page.</translation>
    </message>
    <message id="$apple_calendar_sync_kept_files %@">
        <source>Your sessions were written into your Kairu calendar, but %1 files in it were not made by Kairu or could not be read whole, so they were left as they are. Remove them in your calendar app if they are not needed.</source>
        <translation>Your sessions were written into your Kairu calendar, but %1 files in it were not made by Kairu or could not be read whole, so they were left as they are. Remove them in your calendar app if they are not needed.</translation>
    </message>
    <message id="$apple_calendar_sync_failed %@">
        <source>%1 sessions could not be written into your Kairu calendar.</source>
        <translation>%1 sessions could not be written into your Kairu calendar.</translation>
    </message>
    <message id="$calendar_no_default_calendar">
        <source>No calendar takes new events. Choose one on the calendar settings page.</source>
        <translation>No calendar takes new events. Choose one on the calendar settings page.</translation>
    </message>
    <message id="$calendar_event_gone">
        <source>The event could not be moved: it is no longer in your calendar.</source>
        <translation>The event could not be moved: it is no longer in your calendar.</translation>
    </message>
    <message id="$calendar_event_not_writable">
        <source>The event could not be moved: Kairu cannot read your calendars.</source>
        <translation>The event could not be moved: Kairu cannot read your calendars.</translation>
    </message>
    <message id="$choose_calendar_folder">
        <source>Choose your calendar folder</source>
        <translation>Choose your calendar folder</translation>
    </message>
    <message id="$open_preference">
        <source>Open settings</source>
        <translation>Open settings</translation>
    </message>
    <message id="$unknown_error_occurred">
        <source>An unknown error occurred</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message id="$close_modal">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="$redo_action">
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message id="$updated">
        <source>Updated</source>
        <translation>Updated</translation>
    </message>
    <message id="$no_timer_running">
        <source>No timer running</source>
        <translation>No timer running</translation>
    </message>
    <message id="$session_paused">
        <source>Session paused</source>
        <translation>Session paused</translation>
    </message>
    <message id="$break_started">
        <source>Break started</source>
        <translation>Break started</translation>
    </message>
    <message id="$acceptable_range_is_between %lld %lld">
        <source>Acceptable range is between %1 and %2</source>
        <translation>Acceptable range is between %1 and %2</translation>
    </message>
    <message id="$session_sound">
        <source>Session sound</source>
        <translation>Session sound</translation>
    </message>
    <message id="$session_end_sound">
        <source>Session end sound</source>
        <translation>Session end sound</translation>
    </message>
    <message id="$break_sound">
        <source>Break sound</source>
        <translation>Break sound</translation>
    </message>
    <message id="$break_end_sound">
        <source>Break end sound</source>
        <translation>Break end sound</translation>
    </message>
    <message id="$whats_your_focus">
        <source>What&apos;s your focus?</source>
        <translation>What&apos;s your focus?</translation>
    </message>
    <message id="$session">
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message id="$session_ended">
        <source>Session ended</source>
        <translation>Session ended</translation>
    </message>
    <message id="$session_abandoned">
        <source>Session abandoned</source>
        <translation>Session abandoned</translation>
    </message>
    <message id="$taking_a_break">
        <source>Taking a break</source>
        <translation>Taking a break</translation>
    </message>
    <message id="$break_ended">
        <source>Break ended</source>
        <translation>Break ended</translation>
    </message>
    <message id="$break">
        <source>Break</source>
        <translation>Break</translation>
    </message>
    <message id="$menu_blocked_breathing">
        <source>Available once the breathing exercise is over</source>
        <translation>Available once the breathing exercise is over</translation>
    </message>
    <message id="$menu_blocked_reflection">
        <source>Available once the reflection is done</source>
        <translation>Available once the reflection is done</translation>
    </message>
    <message id="$menu_blocked_onboarding">
        <source>Available once the introduction is done</source>
        <translation>Available once the introduction is done</translation>
    </message>
    <message id="$menu_hide_app">
        <source>Hide Kairu</source>
        <translation>Hide Kairu</translation>
    </message>
    <message id="$menu_settings">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="$menu_quit_app">
        <source>Quit Kairu</source>
        <translation>Quit Kairu</translation>
    </message>
    <message id="$menu_edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="$menu_view">
        <source>View</source>
        <translation>View</translation>
    </message>
    <message id="$menu_window">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="$menu_help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="$tutorial">
        <source>Tutorial</source>
        <translation>Tutorial</translation>
    </message>
    <message id="$report">
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message id="$calendar">
        <source>Calendar</source>
        <translation>Calendar</translation>
    </message>
    <message id="$preferences">
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message id="$notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="$show_notes_only">
        <source>Show only sessions with notes</source>
        <translation>Show only sessions with notes</translation>
    </message>
    <message id="$active_category">
        <source>Active categories</source>
        <translation>Active categories</translation>
    </message>
    <message id="$archived">
        <source>Archived</source>
        <translation>Archived</translation>
    </message>
    <message id="$categories">
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message id="$add_new_category">
        <source>Add new category</source>
        <translation>Add new category</translation>
    </message>
    <message id="$show_all_category">
        <source>Show all categories</source>
        <translation>Show all categories</translation>
    </message>
    <message id="$hide_all_category">
        <source>Hide all categories</source>
        <translation>Hide all categories</translation>
    </message>
    <message id="$total_focus">
        <source>Total focus</source>
        <translation>Total focus</translation>
    </message>
    <message id="$avg_focus/day">
        <source>Avg focus/day</source>
        <translation>Avg focus/day</translation>
    </message>
    <message id="$daily_distribution">
        <source>Daily distribution</source>
        <translation>Daily distribution</translation>
    </message>
    <message id="$analytics_load_failed">
        <source>Could not read this period’s sessions: %1</source>
        <translation>Could not read this period’s sessions: %1</translation>
    </message>
    <message id="$category_distribution">
        <source>Category distribution</source>
        <translation>Category distribution</translation>
    </message>
    <message id="$by_intention">
        <source>By intention</source>
        <translation>By intention</translation>
    </message>
    <message id="$ratio">
        <source>Ratio</source>
        <translation>Ratio</translation>
    </message>
    <message id="$change">
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message id="$time_spent">
        <source>Time spent</source>
        <translation>Time spent</translation>
    </message>
    <message id="$most_focused">
        <source>Most focused</source>
        <translation>Most focused</translation>
    </message>
    <message id="$total_break">
        <source>Total break</source>
        <translation>Total break</translation>
    </message>
    <message id="$focus/break">
        <source>Focus/break</source>
        <translation>Focus/break</translation>
    </message>
    <message id="$most_distracted">
        <source>Most distracted</source>
        <translation>Most distracted</translation>
    </message>
    <message id="$account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="$more">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="$start_rest">
        <source>Start break</source>
        <translation>Start break</translation>
    </message>
    <message id="$start_session_for">
        <source>Start a session for</source>
        <translation>Start a session for</translation>
    </message>
    <message id="$start_rest_for">
        <source>Take a break for</source>
        <translation>Take a break for</translation>
    </message>
    <message id="$login_expired">
        <source>Your sign-in has expired. Log in again to keep syncing.</source>
        <translation>Your sign-in has expired. Log in again to keep syncing.</translation>
    </message>
    <message id="$login">
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message id="$time_remaining">
        <source>Time remaining</source>
        <translation>Time remaining</translation>
    </message>
    <message id="$pause_session">
        <source>Pause session</source>
        <translation>Pause session</translation>
    </message>
    <message id="$unpause_session">
        <source>Resume session</source>
        <translation>Resume session</translation>
    </message>
    <message id="$finish_session">
        <source>Finish session</source>
        <translation>Finish session</translation>
    </message>
    <message id="$finish_break">
        <source>Finish break</source>
        <translation>Finish break</translation>
    </message>
    <message id="$abandon_session">
        <source>Abandon session</source>
        <translation>Abandon session</translation>
    </message>
    <message id="$abandon_break">
        <source>Abandon break</source>
        <translation>Abandon break</translation>
    </message>
    <message id="$yes_abandon_session">
        <source>Yes, abandon the session</source>
        <translation>Yes, abandon the session</translation>
    </message>
    <message id="$yes_abandon_rest">
        <source>Yes, abandon the break</source>
        <translation>Yes, abandon the break</translation>
    </message>
    <message id="$show_kairu_app">
        <source>Show Kairu</source>
        <translation>Show Kairu</translation>
    </message>
    <message id="$daily_report">
        <source>Daily report</source>
        <translation>Daily report</translation>
    </message>
    <message id="$filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="$clear_filter">
        <source>Clear filter</source>
        <translation>Clear filter</translation>
    </message>
    <message id="$weekly_report">
        <source>Weekly report</source>
        <translation>Weekly report</translation>
    </message>
    <message id="$monthly_report">
        <source>Monthly report</source>
        <translation>Monthly report</translation>
    </message>
    <message id="Bigger">
        <source>Bigger</source>
        <translation>Bigger</translation>
    </message>
    <message id="Smaller">
        <source>Smaller</source>
        <translation>Smaller</translation>
    </message>
    <message id="$focus">
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message id="$pause">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="$day">
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message id="$week">
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message id="$month">
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message id="$custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="$today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="paused">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="H">
        <source>H</source>
        <translation>H</translation>
    </message>
    <message id="M">
        <source>M</source>
        <translation>M</translation>
    </message>
    <message id="$yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="$this_week">
        <source>This week</source>
        <translation>This week</translation>
    </message>
    <message id="$last_week">
        <source>Last week</source>
        <translation>Last week</translation>
    </message>
    <message id="$this_month">
        <source>This month</source>
        <translation>This month</translation>
    </message>
    <message id="$last_month">
        <source>Last month</source>
        <translation>Last month</translation>
    </message>
    <message id="$last_7_days">
        <source>Last 7 days</source>
        <translation>Last 7 days</translation>
    </message>
    <message id="$last_fourteen_days">
        <source>Last 14 days</source>
        <translation>Last 14 days</translation>
    </message>
    <message id="$last_twenty_eight_days">
        <source>Last 28 days</source>
        <translation>Last 28 days</translation>
    </message>
    <message id="$unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="$week %lld">
        <source>Week %1</source>
        <translation>Week %1</translation>
    </message>
    <message id="$theme">
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message id="$disable_animation">
        <source>Turn off animations</source>
        <translation>Turn off animations</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message id="System">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="$whats_new">
        <source>What's new</source>
        <translation>What's new</translation>
    </message>
    <message id="$whats_new_details">
        <source>See what changed in each version of Kairu.</source>
        <translation>See what changed in each version of Kairu.</translation>
    </message>
    <message id="$contact_us">
        <source>Contact us</source>
        <translation>Contact us</translation>
    </message>
    <message id="$contact_us_details">
        <source>Write to us by e-mail with a question, a problem or an idea.</source>
        <translation>Write to us by e-mail with a question, a problem or an idea.</translation>
    </message>
    <message id="$faq">
        <source>Help and FAQ</source>
        <translation>Help and FAQ</translation>
    </message>
    <message id="$faq_details">
        <source>Answers to the questions people ask most about Kairu.</source>
        <translation>Answers to the questions people ask most about Kairu.</translation>
    </message>
    <message id="$feature_request">
        <source>Request a feature</source>
        <translation>Request a feature</translation>
    </message>
    <message id="$feature_request_subtitle">
        <source>Tell us what Kairu should do next, and vote for other people's ideas.</source>
        <translation>Tell us what Kairu should do next, and vote for other people's ideas.</translation>
    </message>
    <message id="$follow_twitter">
        <source>Follow Kairu</source>
        <translation>Follow Kairu</translation>
    </message>
    <message id="$follow_twitter_details">
        <source>News and tips from the people who make Kairu.</source>
        <translation>News and tips from the people who make Kairu.</translation>
    </message>
    <message id="$community_at_discord">
        <source>Join the community</source>
        <translation>Join the community</translation>
    </message>
    <message id="$community_at_discord_details">
        <source>Talk with other Kairu users and with the team.</source>
        <translation>Talk with other Kairu users and with the team.</translation>
    </message>
    <message id="$kairu_website">
        <source>Kairu website</source>
        <translation>Kairu website</translation>
    </message>
    <message id="$kairu_website_details">
        <source>Everything about Kairu in one place.</source>
        <translation>Everything about Kairu in one place.</translation>
    </message>
    <message id="$maker_website">
        <source>The maker's website</source>
        <translation>The maker's website</translation>
    </message>
    <message id="$maker_website_details">
        <source>Who makes Kairu, and what else they build.</source>
        <translation>Who makes Kairu, and what else they build.</translation>
    </message>
    <message id="General">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="$change_language">
        <source>Change the language</source>
        <translation>Change the language</translation>
    </message>
    <message id="Click here to open System Preferences &gt; Language &amp; Region &gt; Choose Apps Tab &gt; Click (+) icon &gt; Kairu &gt; And set to your preferred language">
        <source>Kairu speaks the language of your desktop session (its LANGUAGE and LC_MESSAGES settings). Click here to open your desktop's region and language settings, then start Kairu again.</source>
        <translation>Kairu speaks the language of your desktop session (its LANGUAGE and LC_MESSAGES settings). Click here to open your desktop's region and language settings, then start Kairu again.</translation>
    </message>
    <message id="Help translate Kairu!">
        <source>Help translate Kairu!</source>
        <translation>Help translate Kairu!</translation>
    </message>
    <message id="Do you want to see Kairu in your language? Find translations that you think could be better? Help translate Kairu!">
        <source>Do you want to see Kairu in your language? Find translations that you think could be better? Help translate Kairu!</source>
        <translation>Do you want to see Kairu in your language? Find translations that you think could be better? Help translate Kairu!</translation>
    </message>
    <message id="$initial_translator">
        <source>Initial translator</source>
        <translation>Initial translator</translation>
    </message>
    <message id="$whats_new_title">
        <source>What's new</source>
        <translation>What's new</translation>
    </message>
    <message id="$whats_new_message">
        <source>Kairu has been updated. The changelog lists what changed in this version.</source>
        <translation>Kairu has been updated. The changelog lists what changed in this version.</translation>
    </message>
    <message id="$open_changelog">
        <source>Open the changelog</source>
        <translation>Open the changelog</translation>
    </message>
    <message id="$select_category">
        <source>Select a category</source>
        <translation>Select a category</translation>
    </message>
    <message id="$app_blocked">
        <source>App blocked</source>
        <translation>App blocked</translation>
    </message>
    <message id="$application_blocked_by_kairu %@">
        <source>Kairu hid %1, which is blocked during this session</source>
        <translation>Kairu hid %1, which is blocked during this session</translation>
    </message>
    <message id="$start_now %@">
        <source>Start now: %1</source>
        <translation>Start now: %1</translation>
    </message>
    <message id="$keyword_matches %@">
        <source>This looks like %1</source>
        <translation>This looks like %1</translation>
    </message>
    <message id="$session_ended_details %@">
        <source>%1 is done. Take a break?</source>
        <translation>%1 is done. Take a break?</translation>
    </message>
    <message id="$session_ending_soon">
        <source>Session ending soon</source>
        <translation>Session ending soon</translation>
    </message>
    <message id="$session_ending_soon_subtitle">
        <source>Wrap up what you are doing</source>
        <translation>Wrap up what you are doing</translation>
    </message>
    <message id="$session_went_too_long">
        <source>Session went too long</source>
        <translation>Session went too long</translation>
    </message>
    <message id="$session_went_too_long %@ %lld">
        <source>%1 ended %2 minutes ago</source>
        <translation>%1 ended %2 minutes ago</translation>
    </message>
    <message id="$pause_went_too_long">
        <source>Pause went too long</source>
        <translation>Pause went too long</translation>
    </message>
    <message id="$pause_went_too_long %@ %lld">
        <source>%1 has been paused for %2 minutes</source>
        <translation>%1 has been paused for %2 minutes</translation>
    </message>
    <message id="$break_ended_details">
        <source>Ready to focus again?</source>
        <translation>Ready to focus again?</translation>
    </message>
    <message id="$break_ending_soon">
        <source>Break ending soon</source>
        <translation>Break ending soon</translation>
    </message>
    <message id="$break_ending_soon_subtitle">
        <source>Get ready to focus again</source>
        <translation>Get ready to focus again</translation>
    </message>
    <message id="$break_went_too_long %lld">
        <source>The break ended %1 minutes ago</source>
        <translation>The break ended %1 minutes ago</translation>
    </message>
    <message id="$extend_minute %lld">
        <source>+%1 minutes</source>
        <translation>+%1 minutes</translation>
    </message>
    <message id="$lets_get_focused">
        <source>Let&apos;s get focused</source>
        <translation>Let&apos;s get focused</translation>
    </message>
    <message id="$lets_get_focused_details">
        <source>Start a session and make today count</source>
        <translation>Start a session and make today count</translation>
    </message>
    <message id="$now">
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message id="$whats_next">
        <source>What&apos;s next?</source>
        <translation>What&apos;s next?</translation>
    </message>
    <message id="$what_have_you_learned_in_this_session">
        <source>What have you learned in this session?</source>
        <translation>What have you learned in this session?</translation>
    </message>
    <message id="$write_your_thoughts_placeholder">
        <source>Write your thoughts…</source>
        <translation>Write your thoughts…</translation>
    </message>
    <message id="$category">
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message id="$sure_to_repeat_session">
        <source>Repeat this session?</source>
        <translation>Repeat this session?</translation>
    </message>
    <message id="$yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="$breathe_in">
        <source>Breathe in</source>
        <translation>Breathe in</translation>
    </message>
    <message id="$breathe_out">
        <source>Breathe out</source>
        <translation>Breathe out</translation>
    </message>
    <message id="$skip_breathe">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="$cancel_session">
        <source>Cancel session</source>
        <translation>Cancel session</translation>
    </message>
    <message id="$prepare_for_working: %@">
        <source>Get ready for: %1</source>
        <translation>Get ready for: %1</translation>
    </message>
    <message id="$other">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="$tutorial_repeat_session">
        <source>Repeat the session</source>
        <translation>Repeat the session</translation>
    </message>
    <message id="$tutorial_take_a_break">
        <source>Take a break</source>
        <translation>Take a break</translation>
    </message>
    <message id="$has_elapsed">
        <source>has elapsed</source>
        <translation>has elapsed</translation>
    </message>
    <message id="$save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="$background_sound">
        <source>Background sound</source>
        <translation>Background sound</translation>
    </message>
    <message id="$tutorial_set_intention">
        <source>Set your intention</source>
        <translation>Set your intention</translation>
    </message>
    <message id="$tutorial_set_intention_description">
        <source>Write what you will work on before you start the timer.</source>
        <translation>Write what you will work on before you start the timer.</translation>
    </message>
    <message id="$tutorial_change_start_date">
        <source>Change the start time</source>
        <translation>Change the start time</translation>
    </message>
    <message id="$tutorial_change_start_date_description">
        <source>Click the times to move the start or change the length of the session.</source>
        <translation>Click the times to move the start or change the length of the session.</translation>
    </message>
    <message id="$tutorial_stop_working">
        <source>Take a break</source>
        <translation>Take a break</translation>
    </message>
    <message id="$tutorial_stop_working_description">
        <source>The session is over: start a break from here.</source>
        <translation>The session is over: start a break from here.</translation>
    </message>
    <message id="$tutorial_take_a_break_description">
        <source>Start a break once the focus time is over.</source>
        <translation>Start a break once the focus time is over.</translation>
    </message>
    <message id="$tutorial_continue_session_from_break">
        <source>Start the next session</source>
        <translation>Start the next session</translation>
    </message>
    <message id="$tutorial_continue_session_from_break_description">
        <source>Start your next focus session straight from the break.</source>
        <translation>Start your next focus session straight from the break.</translation>
    </message>
    <message id="$tutorial_change_category">
        <source>Change the category</source>
        <translation>Change the category</translation>
    </message>
    <message id="$tutorial_change_category_description">
        <source>Click the category to file the session under another one.</source>
        <translation>Click the category to file the session under another one.</translation>
    </message>
    <message id="$tutorial_change_intention">
        <source>Change the intention</source>
        <translation>Change the intention</translation>
    </message>
    <message id="$tutorial_change_intention_description">
        <source>Click the intention to edit what you are working on.</source>
        <translation>Click the intention to edit what you are working on.</translation>
    </message>
    <message id="$tutorial_schedule_session_after_break">
        <source>Plan the next session</source>
        <translation>Plan the next session</translation>
    </message>
    <message id="$tutorial_schedule_session_after_break_description">
        <source>Set the intention and category of the session after this break.</source>
        <translation>Set the intention and category of the session after this break.</translation>
    </message>
    <message id="$tutorial_repeat_session_description">
        <source>Run the same session again with the same intention and length.</source>
        <translation>Run the same session again with the same intention and length.</translation>
    </message>
    <message id="$tutorial_change_report_period">
        <source>Change the period</source>
        <translation>Change the period</translation>
    </message>
    <message id="$tutorial_change_report_period_description">
        <source>Pick the days, weeks or months the report covers.</source>
        <translation>Pick the days, weeks or months the report covers.</translation>
    </message>
    <message id="$tutorial_mini_player">
        <source>Mini player</source>
        <translation>Mini player</translation>
    </message>
    <message id="$tutorial_mini_player_description">
        <source>Shrink the window to a small player that stays out of the way.</source>
        <translation>Shrink the window to a small player that stays out of the way.</translation>
    </message>
    <message id="$download_ios_app_description">
        <source>Kairu is also on your phone: your sessions follow you there.</source>
        <translation>Kairu is also on your phone: your sessions follow you there.</translation>
    </message>
    <message id="$onboarding_welcome_title">
        <source>Welcome to Kairu</source>
        <translation>Welcome to Kairu</translation>
    </message>
    <message id="$onboarding_welcome_description">
        <source>Pick what to work on, turn the dial and start focusing.</source>
        <translation>Pick what to work on, turn the dial and start focusing.</translation>
    </message>
    <message id="$start_focus">
        <source>Start focusing</source>
        <translation>Start focusing</translation>
    </message>
    <message id="$onboarding_notification_title">
        <source>Know when time is up</source>
        <translation>Know when time is up</translation>
    </message>
    <message id="$onboarding_notification_description">
        <source>Kairu lets you know when a session or a break ends.</source>
        <translation>Kairu lets you know when a session or a break ends.</translation>
    </message>
    <message id="$onboarding_reminder_title">
        <source>A daily reminder</source>
        <translation>A daily reminder</translation>
    </message>
    <message id="$onboarding_reminder_description">
        <source>A gentle nudge each day to start your first session.</source>
        <translation>A gentle nudge each day to start your first session.</translation>
    </message>
    <message id="$continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="$inactivity_countdown_to_submit_session">
        <source>Inactivity countdown to submit session</source>
        <translation>Inactivity countdown to submit session</translation>
    </message>
    <message id="$lets_pause_and_reflect">
        <source>Let&apos;s pause and reflect</source>
        <translation>Let&apos;s pause and reflect</translation>
    </message>
    <message id="$write_your_learning">
        <source>Write what you learned…</source>
        <translation>Write what you learned…</translation>
    </message>
    <message id="$submit_session">
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message id="$skip_or_finish_tutorial">
        <source>Skip the tutorial</source>
        <translation>Skip the tutorial</translation>
    </message>
    <message id="$kairu_help_you_manage_your_time_and_keep_you_in_the_zone">
        <source>Kairu helps you manage your time and keeps you in the zone</source>
        <translation>Kairu helps you manage your time and keeps you in the zone</translation>
    </message>
    <message id="$create_kairu_account">
        <source>Create a Kairu account</source>
        <translation>Create a Kairu account</translation>
    </message>
    <message id="$create_kairu_account_details">
        <source>Keep your sessions safe and in step on every device.</source>
        <translation>Keep your sessions safe and in step on every device.</translation>
    </message>
    <message id="$complete_your_first_session">
        <source>Complete your first session</source>
        <translation>Complete your first session</translation>
    </message>
    <message id="$complete_your_first_session_details">
        <source>Set an intention, start the timer and see the session through.</source>
        <translation>Set an intention, start the timer and see the session through.</translation>
    </message>
    <message id="$integrate_kairu_with_your_calendar">
        <source>Integrate Kairu with your calendar</source>
        <translation>Integrate Kairu with your calendar</translation>
    </message>
    <message id="$integrate_kairu_with_your_calendar_details">
        <source>See your events beside your sessions and plan the day around them.</source>
        <translation>See your events beside your sessions and plan the day around them.</translation>
    </message>
    <message id="$get_started_with_kairu_on %@">
        <source>Get started with Kairu on %1</source>
        <translation>Get started with Kairu on %1</translation>
    </message>
    <message id="$get_started_with_kairu_on_details">
        <source>The guide to the first steps, on our website.</source>
        <translation>The guide to the first steps, on our website.</translation>
    </message>
    <message id="$setup_complete">
        <source>Setup complete</source>
        <translation>Setup complete</translation>
    </message>
    <message id="$setup_complete_details">
        <source>You are all set. Enjoy your focus.</source>
        <translation>You are all set. Enjoy your focus.</translation>
    </message>
    <message id="$syncing">
        <source>Syncing…</source>
        <translation>Syncing…</translation>
    </message>
    <message id="$last_sync %@">
        <source>Last sync %1</source>
        <translation>Last sync %1</translation>
    </message>
    <message id="$attempt_to_sync %@">
        <source>Trying to sync %1</source>
        <translation>Trying to sync %1</translation>
    </message>
    <message id="$may_not_be_up_to_date">
        <source>May not be up to date</source>
        <translation>May not be up to date</translation>
    </message>
    <message id="$check_your_email">
        <source>Check your e-mail for the one-time password</source>
        <translation>Check your e-mail for the one-time password</translation>
    </message>
    <message id="$password_asked_too_frequently %lld">
        <source>Please wait %1 seconds before asking for another password</source>
        <translation>Please wait %1 seconds before asking for another password</translation>
    </message>
    <message id="$youre_logged_in">
        <source>You're logged in</source>
        <translation>You're logged in</translation>
    </message>
    <message id="$after_login_app_unresponsive_please_wait">
        <source>Your data is being synced. The app may not respond for a moment; please wait.</source>
        <translation>Your data is being synced. The app may not respond for a moment; please wait.</translation>
    </message>
    <message id="$start_time">
        <source>Start time</source>
        <translation>Start time</translation>
    </message>
    <message id="$duration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="$start_date">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="$end_date">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="$time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="$overflow">
        <source>Ends on another day</source>
        <translation>Ends on another day</translation>
    </message>
    <message id="$we_found_closest_session_that_ended_in_relative_date %1$@ %2$@">
        <source>The closest session, %1, ended %2</source>
        <translation>The closest session, %1, ended %2</translation>
    </message>
    <message id="$set_start_date">
        <source>Start after it</source>
        <translation>Start after it</translation>
    </message>
    <message id="$started_leading %@">
        <source>Started %1</source>
        <translation>Started %1</translation>
    </message>
    <message id="$hour">
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message id="$minute">
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message id="$second">
        <source>Second</source>
        <translation>Second</translation>
    </message>
    <message id="h">
        <source>h</source>
        <translation>h</translation>
    </message>
    <message id="m">
        <source>m</source>
        <translation>m</translation>
    </message>
    <message id="s">
        <source>s</source>
        <translation>s</translation>
    </message>
    <message id="$intention">
        <source>Intention</source>
        <translation>Intention</translation>
    </message>
    <message id="$profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="$profile_header_subtitle">
        <source>A profile changes your settings while a session's intention or category matches its rules.</source>
        <translation>A profile changes your settings while a session's intention or category matches its rules.</translation>
    </message>
    <message id="$add_profile">
        <source>Add profile</source>
        <translation>Add profile</translation>
    </message>
    <message id="$new_profile">
        <source>New profile</source>
        <translation>New profile</translation>
    </message>
    <message id="$condition">
        <source>conditions</source>
        <translation>conditions</translation>
    </message>
    <message id="And">
        <source>And</source>
        <translation>And</translation>
    </message>
    <message id="Or">
        <source>Or</source>
        <translation>Or</translation>
    </message>
    <message id="Not">
        <source>Not</source>
        <translation>Not</translation>
    </message>
    <message id="$session_duration_min">
        <source>Session (min)</source>
        <translation>Session (min)</translation>
    </message>
    <message id="$short_break_min">
        <source>Short break (min)</source>
        <translation>Short break (min)</translation>
    </message>
    <message id="$long_break_min">
        <source>Long break (min)</source>
        <translation>Long break (min)</translation>
    </message>
    <message id="$long_break_after_focus_min">
        <source>Long break after focus (min)</source>
        <translation>Long break after focus (min)</translation>
    </message>
    <message id="$session_duration_30_min_while_reading">
        <source>Sessions of 30 minutes while reading</source>
        <translation>Sessions of 30 minutes while reading</translation>
    </message>
    <message id="$block_productive_apps_on_break">
        <source>Block productive apps during breaks</source>
        <translation>Block productive apps during breaks</translation>
    </message>
    <message id="$disable_web_and_app_blocking_while_intention_has_learn">
        <source>No website or app blocking while the intention has “learn”</source>
        <translation>No website or app blocking while the intention has “learn”</translation>
    </message>
    <message id="$disable_notification_on_meeting">
        <source>No notifications during meetings</source>
        <translation>No notifications during meetings</translation>
    </message>
    <message id="$cancel_input">
        <source>Stop editing</source>
        <translation>Stop editing</translation>
    </message>
    <message id="$focus_input">
        <source>Edit intention</source>
        <translation>Edit intention</translation>
    </message>
    <message id="$create_category %@">
        <source>Create category “%1”</source>
        <translation>Create category “%1”</translation>
    </message>
    <message id="$edit_session">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="$distracted %1">
        <source>Distracted %1</source>
        <translation>Distracted %1</translation>
    </message>
    <message id="$neutral %1">
        <source>Neutral %1</source>
        <translation>Neutral %1</translation>
    </message>
    <message id="$focused %1">
        <source>Focused %1</source>
        <translation>Focused %1</translation>
    </message>
    <message id="$welcome_to_kairu">
        <source>Welcome to Kairu</source>
        <translation>Welcome to Kairu</translation>
    </message>
    <message id="$synchronize_your_data_between_devices">
        <source>Sign in to keep your data in step across your devices.</source>
        <translation>Sign in to keep your data in step across your devices.</translation>
    </message>
    <message id="$email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="$get_one_time_password">
        <source>Get one-time password</source>
        <translation>Get one-time password</translation>
    </message>
    <message id="$one_time_password">
        <source>One-time password</source>
        <translation>One-time password</translation>
    </message>
    <message id="$logout">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="$logout_and_remove_unsynced_data">
        <source>Logging out removes the changes that are not synced yet.</source>
        <translation>Logging out removes the changes that are not synced yet.</translation>
    </message>
    <message id="$profession">
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
    <message id="$age_group">
        <source>Age group</source>
        <translation>Age group</translation>
    </message>
    <message id="$newsletter">
        <source>Newsletter</source>
        <translation>Newsletter</translation>
    </message>
    <message id="$kairu_will_send_you_an_email_update_whenever_major_change_is_released">
        <source>Kairu will send you an email whenever a major update is released.</source>
        <translation>Kairu will send you an email whenever a major update is released.</translation>
    </message>
    <message id="$type %@ to_permanently_delete_your_account">
        <source>Type “%1” to permanently delete your account.</source>
        <translation>Type “%1” to permanently delete your account.</translation>
    </message>
    <message id="$delete_account">
        <source>Delete account</source>
        <translation>Delete account</translation>
    </message>
    <message id="$play_background_sound_details">
        <source>Plays a calm sound in the background while you focus, when a session ends, during breaks and when a break ends.</source>
        <translation>Plays a calm sound in the background while you focus, when a session ends, during breaks and when a break ends.</translation>
    </message>
    <message id="$volume">
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message id="$done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="$copied_to_clipboard">
        <source>Copied to clipboard</source>
        <translation>Copied to clipboard</translation>
    </message>
    <message id="$midnight">
        <source>Midnight</source>
        <translation>Midnight</translation>
    </message>
    <message id="00   03   06   09   12   15   18   21">
        <source>00   03   06   09   12   15   18   21</source>
        <translation>00   03   06   09   12   15   18   21</translation>
    </message>
    <message id="$morning">
        <source>Morning</source>
        <translation>Morning</translation>
    </message>
    <message id="$noon">
        <source>Afternoon</source>
        <translation>Afternoon</translation>
    </message>
    <message id="$evening">
        <source>Evening</source>
        <translation>Evening</translation>
    </message>
    <message id="$time_of_day_pill">
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message id="$add_session">
        <source>Add session</source>
        <translation>Add session</translation>
    </message>
    <message id="$add_session_description">
        <source>Log a past focus session by hand</source>
        <translation>Log a past focus session by hand</translation>
    </message>
    <message id="$add_calendar_event">
        <source>Add calendar event</source>
        <translation>Add calendar event</translation>
    </message>
    <message id="$add_calendar_event_description">
        <source>Block time in your calendar</source>
        <translation>Block time in your calendar</translation>
    </message>
    <message id="$export_to_csv">
        <source>Export to CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message id="$export_to_json">
        <source>Export to JSON</source>
        <translation>Export to JSON</translation>
    </message>
    <message id="$add_break">
        <source>Add break</source>
        <translation>Add break</translation>
    </message>
    <message id="$edit_break">
        <source>Edit break</source>
        <translation>Edit break</translation>
    </message>
    <message id="$delete_break">
        <source>Delete break</source>
        <translation>Delete break</translation>
    </message>
    <message id="$delete_session">
        <source>Delete session</source>
        <translation>Delete session</translation>
    </message>
    <message id="$add_calendar_event_to_session">
        <source>Log as a session</source>
        <translation>Log as a session</translation>
    </message>
    <message id="$edit_calendar_event">
        <source>Edit event</source>
        <translation>Edit event</translation>
    </message>
    <message id="$delete_calendar_event">
        <source>Delete event</source>
        <translation>Delete event</translation>
    </message>
    <message id="$type">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="$intent">
        <source>Intent</source>
        <translation>Intent</translation>
    </message>
    <message id="$save_changes">
        <source>Save changes</source>
        <translation>Save changes</translation>
    </message>
    <message id="$delete_event">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="$add_event">
        <source>Add Event</source>
        <translation>Add Event</translation>
    </message>
    <message id="$edit_event">
        <source>Edit Event</source>
        <translation>Edit Event</translation>
    </message>
    <message id="$title">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="$all_day">
        <source>All-day</source>
        <translation>All-day</translation>
    </message>
    <message id="$alarm">
        <source>Alert</source>
        <translation>Alert</translation>
    </message>
    <message id="$url">
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message id="$none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="$at_time_of_event">
        <source>At time of event</source>
        <translation>At time of event</translation>
    </message>
    <message id="$5_min_before">
        <source>5 minutes before</source>
        <translation>5 minutes before</translation>
    </message>
    <message id="$10_min_before">
        <source>10 minutes before</source>
        <translation>10 minutes before</translation>
    </message>
    <message id="$15_min_before">
        <source>15 minutes before</source>
        <translation>15 minutes before</translation>
    </message>
    <message id="$30_min_before">
        <source>30 minutes before</source>
        <translation>30 minutes before</translation>
    </message>
    <message id="$1_hr_before">
        <source>1 hour before</source>
        <translation>1 hour before</translation>
    </message>
    <message id="$2_hr_before">
        <source>2 hours before</source>
        <translation>2 hours before</translation>
    </message>
    <message id="$1_day_before">
        <source>1 day before</source>
        <translation>1 day before</translation>
    </message>
    <message id="$2_day_before">
        <source>2 days before</source>
        <translation>2 days before</translation>
    </message>
    <message id="$every_day">
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message id="$every_week">
        <source>Every week</source>
        <translation>Every week</translation>
    </message>
    <message id="$every_month">
        <source>Every month</source>
        <translation>Every month</translation>
    </message>
    <message id="$every_year">
        <source>Every year</source>
        <translation>Every year</translation>
    </message>
    <message id="$choose_a_calendar_for_the_event">
        <source>Choose a calendar for the event.</source>
        <translation>Choose a calendar for the event.</translation>
    </message>
    <message id="$calendar_takes_no_new_events">
        <source>This calendar no longer takes events. Choose another one.</source>
        <translation>This calendar no longer takes events. Choose another one.</translation>
    </message>
    <message id="$event_stays_in_its_calendar">
        <source>An event stays in its own calendar. Choose the calendar it is in.</source>
        <translation>An event stays in its own calendar. Choose the calendar it is in.</translation>
    </message>
    <message id="$create_more">
        <source>Create more</source>
        <translation>Create more</translation>
    </message>
    <message id="$session_created">
        <source>Session created</source>
        <translation>Session created</translation>
    </message>
    <message id="$warning_session_overlap_title %@">
        <source>Overlaps with “%1”</source>
        <translation>Overlaps with “%1”</translation>
    </message>
    <message id="$session_overflow_date_title">
        <source>This session starts in the future</source>
        <translation>This session starts in the future</translation>
    </message>
    <message id="$session_not_saved">
        <source>The session was not saved</source>
        <translation>The session was not saved</translation>
    </message>
    <message id="$session_partly_saved">
        <source>Not every change was saved</source>
        <translation>Not every change was saved</translation>
    </message>
    <message id="$session_not_deleted">
        <source>The session was not deleted</source>
        <translation>The session was not deleted</translation>
    </message>
    <message id="$export_failed">
        <source>The sessions were not exported</source>
        <translation>The sessions were not exported</translation>
    </message>
    <message id="NOW">
        <source>NOW</source>
        <translation>NOW</translation>
    </message>
    <message id="UP NEXT">
        <source>UP NEXT</source>
        <translation>UP NEXT</translation>
    </message>
    <message id="END TIME: ~%1">
        <source>END TIME: ~%1</source>
        <translation>END TIME: ~%1</translation>
    </message>
    <message id="$recent_notes">
        <source>Recent notes</source>
        <translation>Recent notes</translation>
    </message>
    <message id="$current_category_only">
        <source>Current category only</source>
        <translation>Current category only</translation>
    </message>
    <message id="$no_recent_notes_found_if_theres_any_it_will_be_shown_here">
        <source>No recent notes found. If there are any, they will be shown here.</source>
        <translation>No recent notes found. If there are any, they will be shown here.</translation>
    </message>
    <message id="$average">
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message id="$edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="$no_category">
        <source>No category</source>
        <translation>No category</translation>
    </message>
    <message id="$edit_category">
        <source>Edit category</source>
        <translation>Edit category</translation>
    </message>
    <message id="$add_category">
        <source>Add category</source>
        <translation>Add category</translation>
    </message>
    <message id="$category_name">
        <source>Category name</source>
        <translation>Category name</translation>
    </message>
    <message id="$category_id_for_url_scheme">
        <source>Category ID for the URL scheme</source>
        <translation>Category ID for the URL scheme</translation>
    </message>
    <message id="$empty_string_no_id">
        <source>Empty (no ID)</source>
        <translation>Empty (no ID)</translation>
    </message>
    <message id="$learn_more_about_url_scheme">
        <source>Learn more about the URL scheme</source>
        <translation>Learn more about the URL scheme</translation>
    </message>
    <message id="$archive">
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message id="$unarchive">
        <source>Unarchive</source>
        <translation>Unarchive</translation>
    </message>
    <message id="$delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="$associated_sessions_will_be_deleted_this_action_cant_be_reversed %lld">
        <source>Its %1 sessions will be deleted as well. This can&apos;t be undone.</source>
        <translation>Its %1 sessions will be deleted as well. This can&apos;t be undone.</translation>
    </message>
    <message id="$no_category_archive_error_title">
        <source>The default category can&apos;t be archived</source>
        <translation>The default category can&apos;t be archived</translation>
    </message>
    <message id="$no_category_archive_error_details">
        <source>Sessions without a category belong to it, so it always stays in the list.</source>
        <translation>Sessions without a category belong to it, so it always stays in the list.</translation>
    </message>
    <message id="$general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="$notification">
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message id="$menubar_and_dock">
        <source>Tray and Taskbar</source>
        <translation>Tray and Taskbar</translation>
    </message>
    <message id="$window">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="$website_blocker">
        <source>Website Blocker</source>
        <translation>Website Blocker</translation>
    </message>
    <message id="$app_blocker">
        <source>App Blocker</source>
        <translation>App Blocker</translation>
    </message>
    <message id="$slack_blocker">
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message id="$apple_shortcut">
        <source>Shortcuts</source>
        <translation>Shortcuts</translation>
    </message>
    <message id="$applescript">
        <source>Scripts</source>
        <translation>Scripts</translation>
    </message>
    <message id="$display">
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message id="$language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="$keyboard_shortcut">
        <source>Keyboard Shortcuts</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message id="$support">
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message id="$developer_mode">
        <source>Developer Mode</source>
        <translation>Developer Mode</translation>
    </message>
    <message id="$window_tracker">
        <source>Window Tracker</source>
        <translation>Window Tracker</translation>
    </message>
    <message id="$profile_settings">
        <source>Profiles</source>
        <translation>Profiles</translation>
    </message>
    <message id="$live_activity">
        <source>Live Activity</source>
        <translation>Live Activity</translation>
    </message>
    <message id="$%lld_items_to_sync">
        <source>%1 items to sync</source>
        <translation>%1 items to sync</translation>
    </message>
    <message id="$started %1">
        <source>Started %1</source>
        <translation>Started %1</translation>
    </message>
    <message id="$session_resumed">
        <source>Session resumed</source>
        <translation>Session resumed</translation>
    </message>
    <message id="$start_recent_session">
        <source>Start Recent Session</source>
        <translation>Start Recent Session</translation>
    </message>
    <message id="$stop_working">
        <source>Stop Working</source>
        <translation>Stop Working</translation>
    </message>
    <message id="$contextual_action">
        <source>Next Step</source>
        <translation>Next Step</translation>
    </message>
    <message id="$contextual_action_subtitle">
        <source>Starts, resumes or breaks, whichever comes next</source>
        <translation>Starts, resumes or breaks, whichever comes next</translation>
    </message>
    <message id="$automation_powerful_way">
        <source>Run your own programs when a session or a break starts, pauses or ends.</source>
        <translation>Run your own programs when a session or a break starts, pauses or ends.</translation>
    </message>
    <message id="$learn_kairu_automation">
        <source>Learn about Kairu automation</source>
        <translation>Learn about Kairu automation</translation>
    </message>
    <message id="$open_applescript_folder">
        <source>Open scripts folder</source>
        <translation>Open scripts folder</translation>
    </message>
    <message id="$open_shortcut_folder">
        <source>Open shortcuts folder</source>
        <translation>Open shortcuts folder</translation>
    </message>
    <message id="$automation_scripts_note">
        <source>Scripts live in %1 as executable files named after their event, without extension. They run without input, for at most a minute.</source>
        <translation>Scripts live in %1 as executable files named after their event, without extension. They run without input, for at most a minute.</translation>
    </message>
    <message id="$automation_shortcuts_note">
        <source>Shortcuts live in %1 as executable files named after their event. Each gets the session as JSON on its standard input and runs for at most a minute; the next one starts when it succeeds.</source>
        <translation>Shortcuts live in %1 as executable files named after their event. Each gets the session as JSON on its standard input and runs for at most a minute; the next one starts when it succeeds.</translation>
    </message>
    <message id="$daily_streak_target">
        <source>Daily streak target</source>
        <translation>Daily streak target</translation>
    </message>
    <message id="$show_intention_suggestions_by">
        <source>Suggest intentions from</source>
        <translation>Suggest intentions from</translation>
    </message>
    <message id="$focus_intention_field_on_category_change">
        <source>Focus the intention field after choosing a category</source>
        <translation>Focus the intention field after choosing a category</translation>
    </message>
    <message id="$timer_scrubbing">
        <source>Timer dial</source>
        <translation>Timer dial</translation>
    </message>
    <message id="$snap_timer_interval_min_details">
        <source>Dragging the dial moves the timer in steps of this many minutes.</source>
        <translation>Dragging the dial moves the timer in steps of this many minutes.</translation>
    </message>
    <message id="$snap_timer_interval_min">
        <source>Snap interval (minutes)</source>
        <translation>Snap interval (minutes)</translation>
    </message>
    <message id="$snap_auto_start_focus">
        <source>Start focusing when the drag ends</source>
        <translation>Start focusing when the drag ends</translation>
    </message>
    <message id="$start_break_automatically">
        <source>Start breaks automatically</source>
        <translation>Start breaks automatically</translation>
    </message>
    <message id="$default_reflection_mood">
        <source>Default reflection mood</source>
        <translation>Default reflection mood</translation>
    </message>
    <message id="$ask_for_reflection">
        <source>Ask for a reflection after a session</source>
        <translation>Ask for a reflection after a session</translation>
    </message>
    <message id="$when_mac_goes_to_sleep">
        <source>When the computer goes to sleep</source>
        <translation>When the computer goes to sleep</translation>
    </message>
    <message id="$launch_at_login">
        <source>Start Kairu when you log in</source>
        <translation>Start Kairu when you log in</translation>
    </message>
    <message id="$export_data">
        <source>Export data</source>
        <translation>Export data</translation>
    </message>
    <message id="$all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="$do_nothing">
        <source>Do nothing</source>
        <translation>Do nothing</translation>
    </message>
    <message id="$menubar">
        <source>Tray</source>
        <translation>Tray</translation>
    </message>
    <message id="$menubar_hidden_if_too_many_items">
        <source>Where the tray shows no text, the title is the tray icon&apos;s tooltip.</source>
        <translation>Where the tray shows no text, the title is the tray icon&apos;s tooltip.</translation>
    </message>
    <message id="$menubar_show_category">
        <source>Show the category</source>
        <translation>Show the category</translation>
    </message>
    <message id="$menubar_show_task_title">
        <source>Show the intention</source>
        <translation>Show the intention</translation>
    </message>
    <message id="$menubar_show_duration">
        <source>Show the timer</source>
        <translation>Show the timer</translation>
    </message>
    <message id="$menubar_show_total_focus_time_today">
        <source>Show today&apos;s total focus time</source>
        <translation>Show today&apos;s total focus time</translation>
    </message>
    <message id="$dock_icon">
        <source>Taskbar</source>
        <translation>Taskbar</translation>
    </message>
    <message id="$dock_icon_issue">
        <source>Without a taskbar entry, Kairu&apos;s window opens from its tray icon.</source>
        <translation>Without a taskbar entry, Kairu&apos;s window opens from its tray icon.</translation>
    </message>
    <message id="$show_icon_on_dock">
        <source>Show Kairu in the taskbar</source>
        <translation>Show Kairu in the taskbar</translation>
    </message>
    <message id="$keep_kairu_window_on_top">
        <source>Keep the Kairu window on top</source>
        <translation>Keep the Kairu window on top</translation>
    </message>
    <message id="$minimize_window_when_session_starts">
        <source>Minimise the window when a session starts</source>
        <translation>Minimise the window when a session starts</translation>
    </message>
    <message id="$show_kairu_on_top_when_timer_ends">
        <source>Bring Kairu to the front when a timer ends</source>
        <translation>Bring Kairu to the front when a timer ends</translation>
    </message>
    <message id="$keep_kairu_window_on_top_on_break">
        <source>Keep the Kairu window on top during breaks</source>
        <translation>Keep the Kairu window on top during breaks</translation>
    </message>
    <message id="$ask_twice_before_closing_app">
        <source>Ask before quitting</source>
        <translation>Ask before quitting</translation>
    </message>
    <message id="$whats_the_new_intention_current_one_is %1">
        <source>What&apos;s the new intention? The current one is %1</source>
        <translation>What&apos;s the new intention? The current one is %1</translation>
    </message>
    <message id="$intention_updated">
        <source>Intention updated</source>
        <translation>Intention updated</translation>
    </message>
    <message id="$session_updated">
        <source>Session updated</source>
        <translation>Session updated</translation>
    </message>
    <message id="$session_time_incremented">
        <source>Five minutes added</source>
        <translation>Five minutes added</translation>
    </message>
    <message id="$session_time_decremented">
        <source>Five minutes removed</source>
        <translation>Five minutes removed</translation>
    </message>
    <message id="$current_status %1">
        <source>Current status: %1</source>
        <translation>Current status: %1</translation>
    </message>
    <message id="$total_focus_time_for %1 %2">
        <source>%1: %2 of focus</source>
        <translation>%1: %2 of focus</translation>
    </message>
    <message id="$invalid_action_current_status %1">
        <extracomment>%1: the timer&apos;s current status, such as “No timer running”</extracomment>
        <source>Not possible right now. Current status: %1</source>
        <translation>Not possible right now. Current status: %1</translation>
    </message>
    <message id="$notification_onboarding">
        <source>Setting up notifications</source>
        <translation>Setting up notifications</translation>
    </message>
    <message id="$notification_reminder">
        <source>Setting up reminders</source>
        <translation>Setting up reminders</translation>
    </message>
    <message id="$current_session_title">
        <source>Current intention</source>
        <translation>Current intention</translation>
    </message>
    <message id="$current_session_category_title">
        <source>Current category</source>
        <translation>Current category</translation>
    </message>
    <message id="$current_session_state">
        <source>Current status</source>
        <translation>Current status</translation>
    </message>
    <message id="$current_session_start_date">
        <source>Current session start</source>
        <translation>Current session start</translation>
    </message>
    <message id="$current_session_notes">
        <source>Current session notes</source>
        <translation>Current session notes</translation>
    </message>
    <message id="$current_session_total_duration_second">
        <source>Current session length in seconds</source>
        <translation>Current session length in seconds</translation>
    </message>
    <message id="$current_session_second_remaining">
        <source>Seconds left in the current session</source>
        <translation>Seconds left in the current session</translation>
    </message>
    <message id="$current_session_in_JSON">
        <source>Current session as JSON</source>
        <translation>Current session as JSON</translation>
    </message>
    <message id="$set_current_intention">
        <source>Set current intention</source>
        <translation>Set current intention</translation>
    </message>
    <message id="$update_current_session">
        <source>Update current session</source>
        <translation>Update current session</translation>
    </message>
    <message id="$total_focus_time">
        <source>Total focus time</source>
        <translation>Total focus time</translation>
    </message>
    <message id="$total_duration_second">
        <source>Total focus time in seconds over a period</source>
        <translation>Total focus time in seconds over a period</translation>
    </message>
    <message id="$well_done">
        <source>Well done!</source>
        <translation>Well done!</translation>
    </message>
    <message id="$long_break_triggered_subtitle">
        <source>You have focused for a good while: enjoy a longer break.</source>
        <translation>You have focused for a good while: enjoy a longer break.</translation>
    </message>
    <message id="$start_session_with_no_intention_details">
        <source>Starts at once, without an intention</source>
        <translation>Starts at once, without an intention</translation>
    </message>
    <message id="$start_session_with_last_intention_details">
        <source>With the intention and category of your last session</source>
        <translation>With the intention and category of your last session</translation>
    </message>
    <message id="$toggle_session_pause_details">
        <source>Works while a session runs</source>
        <translation>Works while a session runs</translation>
    </message>
    <message id="$progress_would_not_be_saved">
        <source>The time so far is not recorded</source>
        <translation>The time so far is not recorded</translation>
    </message>
    <message id="$progress_would_be_saved">
        <source>The time so far is recorded</source>
        <translation>The time so far is recorded</translation>
    </message>
    <message id="$sidebar_example_subtitle">
        <source>Ctrl+1 opens the first page of the sidebar, Ctrl+2 the second, and so on.</source>
        <translation>Ctrl+1 opens the first page of the sidebar, Ctrl+2 the second, and so on.</translation>
    </message>
    <message id="$next_sidebar_item">
        <source>Next sidebar item</source>
        <translation>Next sidebar item</translation>
    </message>
    <message id="$prev_sidebar_item">
        <source>Previous sidebar item</source>
        <translation>Previous sidebar item</translation>
    </message>
    <message id="$timer">
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message id="$start_session_or_submit_reflection">
        <source>Start a session or send the reflection</source>
        <translation>Start a session or send the reflection</translation>
    </message>
    <message id="$type_@_to_change_category">
        <source>Type @ to change the category</source>
        <translation>Type @ to change the category</translation>
    </message>
    <message id="$30m_1h_to_change_duration">
        <source>Type 30m or 1h to change the duration</source>
        <translation>Type 30m or 1h to change the duration</translation>
    </message>
    <message id="$suggestion">
        <source>Suggestions</source>
        <translation>Suggestions</translation>
    </message>
    <message id="$prev_suggestion">
        <source>Previous suggestion</source>
        <translation>Previous suggestion</translation>
    </message>
    <message id="$next_suggestion">
        <source>Next suggestion</source>
        <translation>Next suggestion</translation>
    </message>
    <message id="$commit_suggestion">
        <source>Use the suggestion</source>
        <translation>Use the suggestion</translation>
    </message>
    <message id="$prev_day">
        <source>Previous day</source>
        <translation>Previous day</translation>
    </message>
    <message id="$next_day">
        <source>Next day</source>
        <translation>Next day</translation>
    </message>
    <message id="$continue_session">
        <source>Resume the session</source>
        <translation>Resume the session</translation>
    </message>
    <message id="$clear_stuck_notifications">
        <source>Clear stuck notifications</source>
        <translation>Clear stuck notifications</translation>
    </message>
    <message id="$clear_stuck_notifications_details">
        <source>Removes timer notifications that stay on screen after their session has ended.</source>
        <translation>Removes timer notifications that stay on screen after their session has ended.</translation>
    </message>
    <message id="All stuck notifications are cleared">
        <source>All stuck notifications are cleared</source>
        <translation>All stuck notifications are cleared</translation>
    </message>
    <message id="$reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="$reset_onboarding">
        <source>Restart the onboarding</source>
        <translation>Restart the onboarding</translation>
    </message>
    <message id="$data">
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message id="$rebuild_data">
        <source>Rebuild data</source>
        <translation>Rebuild data</translation>
    </message>
    <message id="$rebuild_data_subtitle">
        <source>Builds your sessions, categories and profiles again from the history recorded on this computer.</source>
        <translation>Builds your sessions, categories and profiles again from the history recorded on this computer.</translation>
    </message>
    <message id="$success">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="$reset_all_data">
        <source>Erase all data</source>
        <translation>Erase all data</translation>
    </message>
    <message id="$reset_all_data_subtitle">
        <source>Deletes every session, category and setting on this computer. Offered only while you are signed out.</source>
        <translation>Deletes every session, category and setting on this computer. Offered only while you are signed out.</translation>
    </message>
    <message id="$are_you_sure_you_want_to_delete_all_data">
        <source>Are you sure you want to erase all data?</source>
        <translation>Are you sure you want to erase all data?</translation>
    </message>
    <message id="Feature Flag">
        <source>Feature Flag</source>
        <translation>Feature Flag</translation>
    </message>
    <message id="Feature Flag Manager Shown">
        <source>Feature Flag Manager Shown</source>
        <translation>Feature Flag Manager Shown</translation>
    </message>
    <message id="Feature Flag Manager Hidden">
        <source>Feature Flag Manager Hidden</source>
        <translation>Feature Flag Manager Hidden</translation>
    </message>
    <message id="$press_shortcut">
        <source>Press the keys…</source>
        <translation>Press the keys…</translation>
    </message>
    <message id="$record_shortcut">
        <source>Click to record</source>
        <translation>Click to record</translation>
    </message>
    <message id="$set_in_desktop_settings">
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message id="$open_desktop_shortcut_settings">
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message id="$change_in_desktop_keyboard_settings">
        <source>Change it in your desktop’s keyboard settings.</source>
        <translation>Change it in your desktop’s keyboard settings.</translation>
    </message>
    <message id="$record_shortcut_hint">
        <source>Click, then press the keys. Escape cancels, Backspace clears.</source>
        <translation>Click, then press the keys. Escape cancels, Backspace clears.</translation>
    </message>
    <message id="Default is %@">
        <source>Default is %1</source>
        <translation>Default is %1</translation>
    </message>
    <message id="$slack_will_be_muted_on_session">
        <source>Your Slack workspaces are muted while you focus</source>
        <translation>Your Slack workspaces are muted while you focus</translation>
    </message>
    <message id="$slack_unmute_on_stop_working">
        <source>They are unmuted when you stop working.</source>
        <translation>They are unmuted when you stop working.</translation>
    </message>
    <message id="$slack_need_to_be_online">
        <source>You need to be online to manage Slack workspaces.</source>
        <translation>You need to be online to manage Slack workspaces.</translation>
    </message>
    <message id="$slack_need_to_login">
        <source>Sign in to connect your Slack workspaces.</source>
        <translation>Sign in to connect your Slack workspaces.</translation>
    </message>
    <message id="$register_new_team_workspace">
        <source>Add a Slack workspace</source>
        <translation>Add a Slack workspace</translation>
    </message>
    <message id="$are_you_sure_remove_team %@?">
        <source>Are you sure you want to remove %1?</source>
        <translation>Are you sure you want to remove %1?</translation>
    </message>
    <message id="$enable_website_blocker">
        <source>Block websites</source>
        <translation>Block websites</translation>
    </message>
    <message id="$also_enable_on_session_end">
        <source>Also when a session has ended</source>
        <translation>Also when a session has ended</translation>
    </message>
    <message id="$enable_app_blocker">
        <source>Block applications</source>
        <translation>Block applications</translation>
    </message>
    <message id="$app_blocker_block_on_session_subtitle">
        <source>Applications you choose are hidden while you focus.</source>
        <translation>Applications you choose are hidden while you focus.</translation>
    </message>
    <message id="$app_blocker_block_on_break_subtitle">
        <source>Applications you choose are hidden while you take a break.</source>
        <translation>Applications you choose are hidden while you take a break.</translation>
    </message>
    <message id="$select_application_to_block">
        <source>Choose applications to block</source>
        <translation>Choose applications to block</translation>
    </message>
    <message id="$search_applications">
        <source>Search applications</source>
        <translation>Search applications</translation>
    </message>
    <message id="$add_applications">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="$app_blocker_unavailable">
        <source>Applications cannot be blocked on this desktop</source>
        <translation>Applications cannot be blocked on this desktop</translation>
    </message>
    <message id="$window_title_title">
        <source>Window tracker</source>
        <translation>Window tracker</translation>
    </message>
    <message id="$window_title_subtitle">
        <source>Suggest an intention and a category when a keyword shows up in the front window&apos;s title or its application&apos;s name. The first rule that matches wins.</source>
        <translation>Suggest an intention and a category when a keyword shows up in the front window&apos;s title or its application&apos;s name. The first rule that matches wins.</translation>
    </message>
    <message id="$enable_window_tracker">
        <source>Suggest from the front window</source>
        <translation>Suggest from the front window</translation>
    </message>
    <message id="$window_list_unavailable">
        <source>The front window cannot be read on this desktop</source>
        <translation>The front window cannot be read on this desktop</translation>
    </message>
    <message id="$keyword">
        <source>Keyword</source>
        <translation>Keyword</translation>
    </message>
    <message id="$add_window_tracker">
        <source>Add rule</source>
        <translation>Add rule</translation>
    </message>
    <message id="$window_title">
        <source>Window title</source>
        <translation>Window title</translation>
    </message>
    <message id="$keyword_cant_be_empty">
        <source>The keyword can&apos;t be empty</source>
        <translation>The keyword can&apos;t be empty</translation>
    </message>
    <message id="$window_tracker_added">
        <source>Rule added</source>
        <translation>Rule added</translation>
    </message>
    <message id="$website_to_block_details">
        <source>One website per line, such as example.com.</source>
        <translation>One website per line, such as example.com.</translation>
    </message>
    <message id="$deny_list">
        <source>Block these websites</source>
        <translation>Block these websites</translation>
    </message>
    <message id="$allow_list">
        <source>Allow only these websites</source>
        <translation>Allow only these websites</translation>
    </message>
    <message id="Creating Kairu profile">
        <source>Creating Kairu profile</source>
        <translation>Creating Kairu profile</translation>
    </message>
    <message id="Analyzing issues">
        <source>Analyzing issues</source>
        <translation>Analyzing issues</translation>
    </message>
    <message id="Analyzing goal">
        <source>Analyzing goal</source>
        <translation>Analyzing goal</translation>
    </message>
    <message id="Analyzing professions">
        <source>Analyzing professions</source>
        <translation>Analyzing professions</translation>
    </message>
    <message id="Analyzing personal preference">
        <source>Analyzing personal preference</source>
        <translation>Analyzing personal preference</translation>
    </message>
    <message id="Generating personalized profiles">
        <source>Generating personalized profiles</source>
        <translation>Generating personalized profiles</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="Finish">
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="Get a reminder when your Session has ended.">
        <source>Get a reminder when your Session has ended.</source>
        <translation>Get a reminder when your Session has ended.</translation>
    </message>
    <message id="Never forget when you have achieved your focus goal.">
        <source>Never forget when you have achieved your focus goal.</source>
        <translation>Never forget when you have achieved your focus goal.</translation>
    </message>
    <message id="Check the notification prompt on top right of your desktop!">
        <source>Check the notification prompt on top right of your desktop!</source>
        <translation>Check the notification prompt on top right of your desktop!</translation>
    </message>
    <message id="Give Kairu permission to access notification">
        <source>Give Kairu permission to access notification</source>
        <translation>Give Kairu permission to access notification</translation>
    </message>
    <message id="Go to settings">
        <source>Go to settings</source>
        <translation>Go to settings</translation>
    </message>
    <message id="No thanks">
        <source>No thanks</source>
        <translation>No thanks</translation>
    </message>
    <message id="Get reminded to start a Session!">
        <source>Get reminded to start a Session!</source>
        <translation>Get reminded to start a Session!</translation>
    </message>
    <message id="To kickstart your focus habit, we can help by sending you a reminder to start a focus Session.">
        <source>To kickstart your focus habit, we can help by sending you a reminder to start a focus Session.</source>
        <translation>To kickstart your focus habit, we can help by sending you a reminder to start a focus Session.</translation>
    </message>
    <message id="Download Kairu on iOS">
        <source>Download Kairu on iOS</source>
        <translation>Download Kairu on iOS</translation>
    </message>
    <message id="See your progress everywhere!">
        <source>See your progress everywhere!</source>
        <translation>See your progress everywhere!</translation>
    </message>
    <message id="Remind at">
        <source>Remind at</source>
        <translation>Remind at</translation>
    </message>
    <message id="$rule">
        <source>Rule</source>
        <translation>Rule</translation>
    </message>
    <message id="$profile_automatically_change_based_on_rule">
        <source>The profile applies to a session whose intention or category matches these rules.</source>
        <translation>The profile applies to a session whose intention or category matches these rules.</translation>
    </message>
    <message id="$add_rule">
        <source>Add rule</source>
        <translation>Add rule</translation>
    </message>
    <message id="$add_group">
        <source>Add group</source>
        <translation>Add group</translation>
    </message>
    <message id="$property">
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message id="$match">
        <source>Match</source>
        <translation>Match</translation>
    </message>
    <message id="$query">
        <source>Query</source>
        <translation>Query</translation>
    </message>
    <message id="equal">
        <source>is</source>
        <translation>is</translation>
    </message>
    <message id="contains">
        <source>contains</source>
        <translation>contains</translation>
    </message>
    <message id="startsWith">
        <source>starts with</source>
        <translation>starts with</translation>
    </message>
    <message id="endsWith">
        <source>ends with</source>
        <translation>ends with</translation>
    </message>
    <message id="in">
        <source>is one of</source>
        <translation>is one of</translation>
    </message>
    <message id="$breathe_count">
        <source>Breaths before a session</source>
        <translation>Breaths before a session</translation>
    </message>
    <message id="$reset_to_default">
        <source>Reset to default</source>
        <translation>Reset to default</translation>
    </message>
    <message id="$enable_ending_soon_notification_subtitle">
        <source>A notification shortly before a focus session ends.</source>
        <translation>A notification shortly before a focus session ends.</translation>
    </message>
    <message id="$enable_ending_soon_notification">
        <source>Ending soon notification</source>
        <translation>Ending soon notification</translation>
    </message>
    <message id="$ending_soon_duration">
        <source>Minutes before the end</source>
        <translation>Minutes before the end</translation>
    </message>
    <message id="$play_sound">
        <source>Play a sound</source>
        <translation>Play a sound</translation>
    </message>
    <message id="$presence">
        <source>Presence</source>
        <translation>Presence</translation>
    </message>
    <message id="$presence_subtitle">
        <source>A reminder repeated during a focus session.</source>
        <translation>A reminder repeated during a focus session.</translation>
    </message>
    <message id="$enable_session_presence">
        <source>Presence reminder</source>
        <translation>Presence reminder</translation>
    </message>
    <message id="$overflow_subtitle">
        <source>Reminders when a session or break runs over.</source>
        <translation>Reminders when a session or break runs over.</translation>
    </message>
    <message id="$enable_session_end_overflow">
        <source>After a session ends</source>
        <translation>After a session ends</translation>
    </message>
    <message id="$enable_session_pause_overflow">
        <source>While a session is paused</source>
        <translation>While a session is paused</translation>
    </message>
    <message id="$enable_break_end_overflow">
        <source>After a break ends</source>
        <translation>After a break ends</translation>
    </message>
    <message id="$profile_updated">
        <source>Profile updated</source>
        <translation>Profile updated</translation>
    </message>
    <message id="$profile_deleted">
        <source>Profile deleted</source>
        <translation>Profile deleted</translation>
    </message>
    <message id="$category_not_saved">
        <source>The category was not saved</source>
        <translation>The category was not saved</translation>
    </message>
    <message id="$profile_not_deleted">
        <source>Profile not deleted</source>
        <translation>Profile not deleted</translation>
    </message>
    <message id="Welcome to Kairu!">
        <source>Welcome to Kairu!</source>
        <translation>Welcome to Kairu!</translation>
    </message>
    <message id="Kairu helps you focus and be more mindful by blocking distractions and tracking your progress">
        <source>Kairu helps you focus and be more mindful by blocking distractions and tracking your progress</source>
        <translation>Kairu helps you focus and be more mindful by blocking distractions and tracking your progress</translation>
    </message>
    <message id="Start your focus journey">
        <source>Start your focus journey</source>
        <translation>Start your focus journey</translation>
    </message>
    <message id="I already have an account">
        <source>I already have an account</source>
        <translation>I already have an account</translation>
    </message>
    <message id="Skip onboarding">
        <source>Skip onboarding</source>
        <translation>Skip onboarding</translation>
    </message>
    <message id="By moving forward, you agree to our">
        <source>By moving forward, you agree to our</source>
        <translation>By moving forward, you agree to our</translation>
    </message>
    <message id="Privacy Policy">
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>and</translation>
    </message>
    <message id="Terms and Conditions">
        <source>Terms and Conditions</source>
        <translation>Terms and Conditions</translation>
    </message>
    <message id="You can select more than one.">
        <source>You can select more than one.</source>
        <translation>You can select more than one.</translation>
    </message>
    <message id="Select one which represents you best.">
        <source>Select one which represents you best.</source>
        <translation>Select one which represents you best.</translation>
    </message>
    <message id="Before we start, answer a few questions to start personalizing Kairu.">
        <source>Before we start, answer a few questions to start personalizing Kairu.</source>
        <translation>Before we start, answer a few questions to start personalizing Kairu.</translation>
    </message>
    <message id="Kairu is highly configurable. We have various strategies to block you from distraction and keep you focused.">
        <source>Kairu is highly configurable. We have various strategies to block you from distraction and keep you focused.</source>
        <translation>Kairu is highly configurable. We have various strategies to block you from distraction and keep you focused.</translation>
    </message>
    <message id="We will create a profile that we believe fits you best based on your answers. But don't worry, nothing is final. You can change them later on settings.">
        <source>We will create a profile that we believe fits you best based on your answers. But don&apos;t worry, nothing is final. You can change them later on settings.</source>
        <translation>We will create a profile that we believe fits you best based on your answers. But don&apos;t worry, nothing is final. You can change them later on settings.</translation>
    </message>
    <message id="Welcome back!">
        <source>Welcome back!</source>
        <translation>Welcome back!</translation>
    </message>
    <message id="We're excited to help you stay focused and achieve your goals. Thank you for being with us.">
        <source>We&apos;re excited to help you stay focused and achieve your goals. Thank you for being with us.</source>
        <translation>We&apos;re excited to help you stay focused and achieve your goals. Thank you for being with us.</translation>
    </message>
    <message id="Start focus">
        <source>Start focus</source>
        <translation>Start focus</translation>
    </message>
    <message id="Profile created!">
        <source>Profile created!</source>
        <translation>Profile created!</translation>
    </message>
    <message id="Your personalized profile is ready.">
        <source>Your personalized profile is ready.</source>
        <translation>Your personalized profile is ready.</translation>
    </message>
    <message id="Create account">
        <source>Create account</source>
        <translation>Create account</translation>
    </message>
    <message id="Create account later">
        <source>Create account later</source>
        <translation>Create account later</translation>
    </message>
    <message id="Custom profession">
        <source>Custom profession</source>
        <translation>Custom profession</translation>
    </message>
    <message id="Profession">
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
    <message id="$current_active_session">
        <source>Current session</source>
        <translation>Current session</translation>
    </message>
    <message id="$current_active_session_details">
        <source>The running session with its timer and controls.</source>
        <translation>The running session with its timer and controls.</translation>
    </message>
    <message id="$weekly_summary">
        <source>Weekly summary</source>
        <translation>Weekly summary</translation>
    </message>
    <message id="$weekly_summary_details">
        <source>Your focus time this week, day by day.</source>
        <translation>Your focus time this week, day by day.</translation>
    </message>
    <message id="$monthly_summary">
        <source>Monthly summary</source>
        <translation>Monthly summary</translation>
    </message>
    <message id="$monthly_summary_details">
        <source>Your focus time this month, day by day.</source>
        <translation>Your focus time this month, day by day.</translation>
    </message>
    <message id="$custom_summary">
        <source>Last days</source>
        <translation>Last days</translation>
    </message>
    <message id="$custom_summary_details">
        <source>Your focus time over the last days you choose.</source>
        <translation>Your focus time over the last days you choose.</translation>
    </message>
    <message id="$widgets_host_title">
        <source>Kairu widgets</source>
        <translation>Kairu widgets</translation>
    </message>
    <message id="$widgets_host_gallery_title">
        <source>Add a Kairu widget</source>
        <translation>Add a Kairu widget</translation>
    </message>
    <message id="$widgets_host_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="$widgets_host_add_widget">
        <source>Add a widget…</source>
        <translation>Add a widget…</translation>
    </message>
    <message id="$widgets_host_remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="$widgets_host_full_color">
        <source>Full colour</source>
        <translation>Full colour</translation>
    </message>
    <message id="$widgets_host_tinted">
        <source>Tinted</source>
        <translation>Tinted</translation>
    </message>
    <message id="$widgets_host_edit_widget">
        <source>Edit widget</source>
        <translation>Edit widget</translation>
    </message>
    <message id="Project">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="By project">
        <source>By project</source>
        <translation>By project</translation>
    </message>
    <message id="Unsupported">
        <source>Unsupported</source>
        <translation>Unsupported</translation>
    </message>
</context>
</TS>
