// The Session and Notification pages' tables, the Session page's reset and which dependent notification rows
// show, over a working record the way the profile editor holds one.
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/SessionNotificationRows.h"
#include "app/preferences/SessionSettingRows.h"

#include <QTest>

using namespace kairu;

// The table in dependentRows_data holds this type in a column, and QTest keeps column values as
// meta-types. The macro specialises a Qt template, so it stands at global scope and not in the
// unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Notification and blocker overrides the reset must leave alone.
UserSettingOptional otherOverrides()
{
    // The five fields the reset writes stay unset here. That lets one function serve as the
    // "before" of a row and as the base of the expected record, so a reset that touched any of
    // these overrides would fail the comparison of the whole record.
    UserSettingOptional record;
    record.enableEndingSoonNotification = false;
    record.sessionPresenceDuration = 12;
    record.enableSessionWebsiteBlocker = true;
    record.sessionWebsiteToDeny = u"example.org"_qs;
    record.breakBundleIdentifiersToBlock = QStringList{u"org.example.game"_qs};
    return record;
}

} // namespace

// The row tables are compared by pointer to member, which ties each position on the page to the
// field it edits. The reset and the dependent rows run against plain records, with lambdas in
// place of the editor's storage.
class TestProfileSettingPageRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionRows();
    void resetSetsTheBuiltInValues_data();
    void resetSetsTheBuiltInValues();
    void breathChoiceIsTracked();
    void dependentRows_data();
    void dependentRows();
    void notificationPairs();
};

void TestProfileSettingPageRows::sessionRows()
{
    // Position matters as much as content: the checks below index into the table, so a row
    // inserted in the middle shifts every later comparison.
    const QList<SessionSettingRows::IntegerRow>& rows = SessionSettingRows::integerRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].keyPath, &UserSettingOptional::sessionDuration);
    QCOMPARE(rows[1].keyPath, &UserSettingOptional::shortRestDuration);
    QCOMPARE(rows[2].keyPath, &UserSettingOptional::longRestDuration);
    QCOMPARE(rows[3].keyPath, &UserSettingOptional::longRestIfFocusDurationMoreThan);
    QCOMPARE(rows[0].title, u"$session_duration_min"_qs);
    QCOMPARE(rows[3].title, u"$long_break_after_focus_min"_qs);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(rows[0].range, (IntegerRange{5, 240}));
    QCOMPARE(rows[1].range, (IntegerRange{1, 60}));
    QCOMPARE(rows[2].range, (IntegerRange{1, 240}));
    QCOMPARE(rows[3].range, (IntegerRange{30, 480}));
    QCOMPARE(SessionSettingRows::breathChoices(), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

void TestProfileSettingPageRows::resetSetsTheBuiltInValues_data()
{
    QTest::addColumn<UserSettingOptional>("before");
    // Starts from the same other overrides as the first row, then gives each reset field a value
    // different from its default, such as 50 against 25, so that a field the reset skipped would
    // show.
    UserSettingOptional own = otherOverrides();
    own.sessionDuration = 50;
    own.shortRestDuration = 10;
    own.longRestDuration = 30;
    own.longRestIfFocusDurationMoreThan = 120;
    own.totalBreath = 4;
    QTest::newRow("five fields unset") << otherOverrides();
    QTest::newRow("five fields of its own") << own;
}

void TestProfileSettingPageRows::resetSetsTheBuiltInValues()
{
    QFETCH(UserSettingOptional, before);
    UserSettingOptional record = before;
    // Keeps a copy of the whole record at each setter call, so that the steps between the first
    // and the last write can be checked too.
    QList<UserSettingOptional> writes;
    // The getter reads the record the setter has just replaced, so each write builds on the one
    // before it. A getter that kept returning `before` would lose the earlier fields, and only
    // totalBreath would end up reset.
    SessionSettingRows::resetToDefault({[&] { return record; },
                                        [&](const UserSettingOptional& value) {
                                            record = value;
                                            writes << value;
                                        }});
    UserSettingOptional expected = otherOverrides();
    expected.sessionDuration = 25;
    expected.shortRestDuration = 5;
    expected.longRestDuration = 20;
    expected.longRestIfFocusDurationMoreThan = 90;
    expected.totalBreath = 1;
    QCOMPARE(record, expected);
    // One read-modify-write per field, in the page's order.
    QCOMPARE(writes.size(), 5);
    // After the first write only the session duration has changed. In the second row it has gone
    // from 50 to 25 while the short rest is still 10.
    QCOMPARE(writes[0].sessionDuration, std::optional<qint64>(25));
    QCOMPARE(writes[0].shortRestDuration, before.shortRestDuration);
    // The fourth write has set the focus threshold, and the breath count still has its old value:
    // unset in the first row, 4 in the second.
    QCOMPARE(writes[3].longRestIfFocusDurationMoreThan, std::optional<qint64>(90));
    QCOMPARE(writes[3].totalBreath, before.totalBreath);
    QCOMPARE(writes[4], expected);
}

void TestProfileSettingPageRows::breathChoiceIsTracked()
{
    RecordingInstrumentation instr;
    // Zero is one of the offered choices, so picking it has to be recorded like any other count
    // and not taken for "nothing chosen".
    SessionSettingRows::trackBreathChange(instr, 0);
    QCOMPARE(instr.events.size(), 1);
    QVERIFY(instr.events[0].first == UsageInstrumentation::EventName::SetBreathe);
    QCOMPARE(instr.events[0].second, (QVariantMap{{u"total"_qs, qint64(0)}}));
}

void TestProfileSettingPageRows::dependentRows_data()
{
    // An optional has three states here. Unset means the profile has no value of its own, and it
    // hides the dependent rows just as an explicit false does.
    QTest::addColumn<std::optional<bool>>("own");
    QTest::addColumn<bool>("shows");
    QTest::newRow("inherited") << std::optional<bool>() << false;
    QTest::newRow("off") << std::optional<bool>(false) << false;
    QTest::newRow("on") << std::optional<bool>(true) << true;
}

void TestProfileSettingPageRows::dependentRows()
{
    QFETCH(std::optional<bool>, own);
    QFETCH(bool, shows);
    for (const auto keyPath :
         {&UserSettingOptional::enableEndingSoonNotification, &UserSettingOptional::enableSessionPresence,
          &UserSettingOptional::enableBreakEndOverflow}) {
        // A fresh record for each key path: only the switch under test is set, so the answer can't
        // come from one of the other two.
        UserSettingOptional record;
        record.*keyPath = own;
        QCOMPARE(SessionNotificationRows::showsDependentRows(record, keyPath), shows);
    }
}

void TestProfileSettingPageRows::notificationPairs()
{
    QCOMPARE(SessionNotificationRows::endingSoonChoices(), (QList<qint64>{1, 2, 3, 4, 5}));
    const QList<PresenceRendererStruct>& presence = SessionNotificationRows::presenceRenderers();
    QCOMPARE(presence.size(), 1);
    QCOMPARE(presence[0].enableKeyPath, &UserSettingOptional::enableSessionPresence);
    QCOMPARE(presence[0].valueKeyPath, &UserSettingOptional::sessionPresenceDuration);
    // Each pair ties a switch to the duration it governs, in page order: session end, session
    // pause, break end. Swapping two value paths would let one switch govern another one's
    // duration.
    const QList<PresenceRendererStruct>& overflow = SessionNotificationRows::overflowRenderers();
    QCOMPARE(overflow.size(), 3);
    QCOMPARE(overflow[0].enableKeyPath, &UserSettingOptional::enableSessionEndOverflow);
    QCOMPARE(overflow[0].valueKeyPath, &UserSettingOptional::sessionEndOverflowDuration);
    QCOMPARE(overflow[1].enableKeyPath, &UserSettingOptional::enableSessionPauseOverflow);
    QCOMPARE(overflow[1].valueKeyPath, &UserSettingOptional::sessionPauseOverflowDuration);
    QCOMPARE(overflow[2].enableKeyPath, &UserSettingOptional::enableBreakEndOverflow);
    QCOMPARE(overflow[2].valueKeyPath, &UserSettingOptional::breakEndOverflowDuration);
    for (const PresenceRendererStruct& pair : presence + overflow)
        QCOMPARE(pair.valueTitle, u"$duration"_qs);
}

QTEST_GUILESS_MAIN(TestProfileSettingPageRows)
#include "test_profilesettingpagerows.moc"
