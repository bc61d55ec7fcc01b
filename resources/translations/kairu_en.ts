<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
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
</context>
</TS>
