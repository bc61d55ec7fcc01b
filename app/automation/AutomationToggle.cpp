/*
 * Holds one boolean per hook switch in memory, beside a fixed table that pairs an event and a kind
 * of hook with a defaults key. The position in the table links the two: the constructor loads the
 * values in table order, and reading and setting go through the same index. A set updates memory
 * first, then tells listeners, then records the shortcut summary if it concerns a shortcut, and
 * writes the key last.
 */
#include "app/automation/AutomationToggle.h"

#include "platform/defaults/Repository.h"
#include "platform/defaults/UserDefaults.h"

#include <algorithm>

namespace kairu {

const QList<AutomationToggle::Switch>& AutomationToggle::switches()
{
    using I = Intent;
    using V = Variant;
    // Row order decides which value belongs to which switch during a run, but not what is stored,
    // since that goes by key. Changing a key leaves the user's saved choice behind under the old
    // one.
    static const QList<Switch> table{
        {"sessionStart", V::Applescript, I::sessionStart, "SCPT_SESSION_START"},
        {"sessionPause", V::Applescript, I::sessionPause, "SCPT_SESSION_PAUSE"},
        {"sessionUnpause", V::Applescript, I::sessionUnpause, "SCPT_SESSION_UNPAUSE"},
        {"sessionWentTooLong", V::Applescript, I::sessionWentTooLong, "SCPT_SESSION_WENT_TOO_LONG"},
        {"sessionEnd", V::Applescript, I::sessionEnd, "SCPT_SESSION_END"},
        {"breakStart", V::Applescript, I::breakStart, "SCPT_BREAK_START"},
        {"breakWentTooLong", V::Applescript, I::breakWentTooLong, "SCPT_BREAK_WENT_TOO_LONG"},
        {"breakEnd", V::Applescript, I::breakEnd, "SCPT_BREAK_END"},
        {"stopWorking", V::Applescript, I::stopWorking, "SCPT_STOP_WORKING"},
        {"shortcutSessionStart", V::AppleShortcut, I::sessionStart, "SHORTCUT_SESSION_START"},
        {"shortcutSessionPause", V::AppleShortcut, I::sessionPause, "SHORTCUT_SESSION_PAUSE"},
        {"shortcutSessionUnpause", V::AppleShortcut, I::sessionUnpause, "SHORTCUT_SESSION_UNPAUSE"},
        {"shortcutSessionWentTooLong", V::AppleShortcut, I::sessionWentTooLong,
         "SHORTCUT_SESSION_WENT_TOO_LONG"},
        {"shortcutSessionEnd", V::AppleShortcut, I::sessionEnd, "SHORTCUT_SESSION_END"},
        {"shortcutBreakStart", V::AppleShortcut, I::breakStart, "SHORTCUT_BREAK_START"},
        {"shortcutBreakWentTooLong", V::AppleShortcut, I::breakWentTooLong, "SHORTCUT_BREAK_WENT_TOO_LONG"},
        {"shortcutBreakEnd", V::AppleShortcut, I::breakEnd, "SHORTCUT_BREAK_END"},
        {"shortcutStopWorking", V::AppleShortcut, I::stopWorking, "SHORTCUT_STOP_WORKING"},
    };
    return table;
}

// Scans for the pair: session end is 4 among the script rows and 9 + 4 = 13 among the shortcut
// rows. A pair without a row would give the table's size, which `at` does not accept, so each
// event needs both rows.
int AutomationToggle::indexOf(Intent intent, Variant variant)
{
    const QList<Switch>& table = switches();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Switch& s) { return s.intent == intent && s.variant == variant; });
    return static_cast<int>(it - table.begin());
}

const AutomationToggle::Switch& AutomationToggle::switchFor(Intent intent, Variant variant)
{
    return switches().at(indexOf(intent, variant));
}

AutomationToggle::AutomationToggle(std::shared_ptr<UserDefaults> defaults,
                                   std::shared_ptr<Repository<bool>> hasShortcutEnabled, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_hasShortcutEnabled(std::move(hasShortcutEnabled))
{
    for (const Switch& s : switches())
        m_values.append(m_defaults->boolForKey(QString::fromLatin1(s.key)));
}

AutomationToggle::~AutomationToggle() = default;

bool AutomationToggle::isOn(Intent intent, Variant variant) const
{
    return m_values.at(indexOf(intent, variant));
}

void AutomationToggle::set(Intent intent, Variant variant, bool on)
{
    const int index = indexOf(intent, variant);
    // Comes before the signal and the summary, because a listener calling `isOn` and the scan for
    // the summary both read this list.
    m_values[index] = on;
    Q_EMIT switchChanged(intent, variant, on);
    if (variant == Variant::AppleShortcut)
        setActivatedShortcutAppGroup();
    m_defaults->setBool(QString::fromLatin1(switches().at(index).key), on);
}

// Recomputes from all the shortcut values rather than from the one that changed: turning one off
// must leave the flag true while another is on.
void AutomationToggle::setActivatedShortcutAppGroup()
{
    bool any = false;
    for (qsizetype i = 0; i < switches().size(); ++i)
        any = any || (switches().at(i).variant == Variant::AppleShortcut && m_values.at(i));
    // Nothing here reads the flag back; a failed save leaves it as it was.
    (void)m_hasShortcutEnabled->save(any);
}

} // namespace kairu
