<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="$undo_action">
        <source>Undo</source>
        <translation>Undo</translation>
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
    <message id="$account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="$more">
        <source>More</source>
        <translation>More</translation>
    </message>
</context>
</TS>
