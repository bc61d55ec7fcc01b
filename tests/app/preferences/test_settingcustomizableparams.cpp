// The rules every overridable per-profile row shares, over a working record the way the profile editor
// holds one: what a row shows, and what each of its writes leaves in the record.
#include "app/preferences/CustomizableIntegerField.h"
#include "app/preferences/ProfileDetailViewParams.h"

#include <QTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::UserSettingOptional)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The editor's working overrides, with every read and write through the binding in one log.
struct WorkingRecord
{
    UserSettingOptional record;
    QStringList log;
    int writes = 0;

    // Both functions hold `this`, so the record must stay in place while a page or row uses the
    // binding. Reads return the record as it is at that moment, which is how a row sees writes
    // made after it was built.
    SettingOverridesBinding binding()
    {
        return {[this] { return record; },
                [this](const UserSettingOptional& value) {
                    record = value;
                    ++writes;
                    log << u"write"_qs;
                }};
    }
    // The page gets the record as it stands now plus the live binding, so a test sets `record`
    // before calling this. The first is what `originalSetting` shows; writes go to the record
    // through the binding.
    ProfileDetailViewParams page(const UserSettingOptional& defaults = {}, bool isDefault = false)
    {
        return {defaults, record, binding(), isDefault};
    }
};

UserSettingOptional withSession(std::optional<qint64> minutes)
{
    UserSettingOptional record;
    record.sessionDuration = minutes;
    return record;
}

// A record with several fields of several types set, so a write that touches more than its field shows.
UserSettingOptional busyRecord()
{
    UserSettingOptional record;
    // sessionDuration stays unset, because the tests write that field and then compare the whole
    // record with this one plus the expected change.
    record.shortRestDuration = 7;
    record.enableEndingSoonNotification = false;
    record.sessionWebsiteToDeny = u"example.org"_qs;
    record.sessionWebsiteBlockerType = WebsiteBlockerType::AllowList;
    return record;
}

} // namespace

class TestSettingCustomizableParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEnabled_data();
    void isEnabled();
    void shownValues_data();
    void shownValues();
    void defaultValueText();
    void customOnStartsAtTheInheritedValue_data();
    void customOnStartsAtTheInheritedValue();
    void customOffUnsetsOnlyItsField();
    void customizeChangeIsHeardFirst();
    void changeIsHeardBeforeTheWrite();
    void storeTellsNobody();
    void toCustomParamsWritesThroughTheEditorsBinding();
    void toCustomParamsKeepsAbsentActionsAbsent();
    void integerFieldStoresAndDefaults_data();
    void integerFieldStoresAndDefaults();
};

void TestSettingCustomizableParams::isEnabled_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<std::optional<qint64>>("own");
    QTest::addColumn<bool>("enabled");
    // A row counts as enabled when the profile is the default one or the field is set: unset gives
    // true for the default profile and false for an ordinary one, while 40 gives true for both.
    QTest::newRow("default profile, unset") << true << std::optional<qint64>() << true;
    QTest::newRow("default profile, set") << true << std::optional<qint64>(40) << true;
    QTest::newRow("ordinary profile, unset") << false << std::optional<qint64>() << false;
    QTest::newRow("ordinary profile, set") << false << std::optional<qint64>(40) << true;
}

void TestSettingCustomizableParams::isEnabled()
{
    QFETCH(bool, isDefault);
    QFETCH(std::optional<qint64>, own);
    QFETCH(bool, enabled);
    WorkingRecord working;
    working.record = withSession(own);
    // The page is a temporary that is gone after this statement, so the row has to carry what it
    // needs itself, the binding included.
    const auto params =
        working.page({}, isDefault).toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs);
    QCOMPARE(params.isEnabled(), enabled);
}

void TestSettingCustomizableParams::shownValues_data()
{
    QTest::addColumn<UserSettingOptional>("defaults");
    QTest::addColumn<std::optional<qint64>>("own");
    QTest::addColumn<qint64>("inherited");
    QTest::addColumn<qint64>("effective");
    // The inherited value is the default profile's, or the built-in 25 if that is unset. The
    // effective value is the profile's own, or else the inherited one: with 50 in the default
    // profile and 45 in this one, the row inherits 50 and 45 is in effect.
    QTest::newRow("nothing set: built-in")
        << UserSettingOptional() << std::optional<qint64>() << qint64(25) << qint64(25);
    QTest::newRow("default profile's")
        << withSession(50) << std::optional<qint64>() << qint64(50) << qint64(50);
    QTest::newRow("profile's own over built-in")
        << UserSettingOptional() << std::optional<qint64>(45) << qint64(25) << qint64(45);
    QTest::newRow("profile's own over default profile's")
        << withSession(50) << std::optional<qint64>(45) << qint64(50) << qint64(45);
}

void TestSettingCustomizableParams::shownValues()
{
    QFETCH(UserSettingOptional, defaults);
    QFETCH(std::optional<qint64>, own);
    QFETCH(qint64, inherited);
    QFETCH(qint64, effective);
    WorkingRecord working;
    working.record = withSession(own);
    const auto params =
        working.page(defaults).toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs);
    QCOMPARE(params.inheritedValue(), inherited);
    // The default's text follows the inherited value even where the profile has its own: 50 for
    // the table's last entry, not 45.
    QCOMPARE(params.defaultValue(), QString::number(inherited));
    QCOMPARE(params.effectiveValue(), effective);
    // Reading a row must leave the record alone, not even write back the same value.
    QCOMPARE(working.writes, 0);
}

void TestSettingCustomizableParams::defaultValueText()
{
    WorkingRecord working;
    UserSettingOptional defaults;
    // Two fields are set and the rest left open, so the checks below meet both sources: the -3 and
    // AllowList come from these defaults, the true, false, 25 and DenyList from the built-in
    // values.
    defaults.longRestDuration = -3;
    defaults.breakWebsiteBlockerType = WebsiteBlockerType::AllowList;
    const ProfileDetailViewParams page = working.page(defaults);
    // Built-in values: ending-soon on, the session 25 minutes.
    QCOMPARE(page.toCustomParams(&UserSettingOptional::enableEndingSoonNotification, u"$x"_qs).defaultValue(),
             u"true"_qs);
    QCOMPARE(page.toCustomParams(&UserSettingOptional::enableSessionPresence, u"$x"_qs).defaultValue(),
             u"false"_qs);
    QCOMPARE(page.toCustomParams(&UserSettingOptional::sessionDuration, u"$x"_qs).defaultValue(), u"25"_qs);
    QCOMPARE(page.toCustomParams(&UserSettingOptional::longRestDuration, u"$x"_qs).defaultValue(), u"-3"_qs);
    QCOMPARE(page.toCustomParams(&UserSettingOptional::breakWebsiteBlockerType, u"$x"_qs).defaultValue(),
             u"AllowList"_qs);
    QCOMPARE(page.toCustomParams(&UserSettingOptional::sessionWebsiteBlockerType, u"$x"_qs).defaultValue(),
             u"DenyList"_qs);
    // No text for a list.
    QCOMPARE(
        page.toCustomParams(&UserSettingOptional::sessionBundleIdentifiersToBlock, u"$x"_qs).defaultValue(),
        QString());
}

void TestSettingCustomizableParams::customOnStartsAtTheInheritedValue_data()
{
    QTest::addColumn<UserSettingOptional>("defaults");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("default profile unset: built-in") << UserSettingOptional() << qint64(25);
    QTest::newRow("default profile holds 50") << withSession(50) << qint64(50);
}

void TestSettingCustomizableParams::customOnStartsAtTheInheritedValue()
{
    QFETCH(UserSettingOptional, defaults);
    QFETCH(qint64, stored);
    WorkingRecord working;
    working.record = busyRecord();
    const auto params =
        working.page(defaults).toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs);
    // Switching custom on copies the inherited value into the record, so the field holds a value
    // of its own from then on and no longer follows the default profile.
    params.setCustom(true);
    QCOMPARE(working.record.sessionDuration, std::optional<qint64>(stored));
    // The row was built while the field was unset; this turns true only because the row reads
    // through the binding and not from its own copy.
    QVERIFY(params.isEnabled());
    QCOMPARE(params.effectiveValue(), stored);
    UserSettingOptional expected = busyRecord();
    expected.sessionDuration = stored;
    // Comparing the whole record catches a write that disturbs another field, and the count below
    // one that happens in several steps.
    QCOMPARE(working.record, expected);
    QCOMPARE(working.writes, 1);
}

void TestSettingCustomizableParams::customOffUnsetsOnlyItsField()
{
    WorkingRecord working;
    working.record = busyRecord();
    // 70 is neither the built-in 25 nor the default profile's 50, so each result shows where it
    // came from.
    working.record.sessionDuration = 70;
    // The default profile's own value: turning custom off must not restore it into the profile.
    const auto params =
        working.page(withSession(50)).toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs);
    // Off clears the field to unset. Writing the inherited 50 instead would leave the row enabled
    // and cut it off from later changes of the default.
    params.setCustom(false);
    QCOMPARE(working.record, busyRecord());
    QVERIFY(!params.isEnabled());
    QCOMPARE(params.effectiveValue(), qint64(50));
    // On again starts from the default, not from the 70 held before.
    params.setCustom(true);
    QCOMPARE(working.record.sessionDuration, std::optional<qint64>(50));
    QCOMPARE(working.writes, 2);
}

void TestSettingCustomizableParams::customizeChangeIsHeardFirst()
{
    WorkingRecord working;
    QList<std::optional<qint64>> seen;
    // The third argument is the empty action for value changes; the lambda is the one for
    // switching custom on or off.
    const auto params = working.page().toCustomParams<qint64>(
        &UserSettingOptional::sessionDuration, u"$session"_qs, {}, [&](bool on) {
            working.log << (on ? u"custom on"_qs : u"custom off"_qs);
            seen << working.record.sessionDuration;
        });
    params.setCustom(true);
    params.setCustom(false);
    QCOMPARE(working.log, (QStringList{u"custom on"_qs, u"write"_qs, u"custom off"_qs, u"write"_qs}));
    // Each time the record still held what it held before the change.
    QCOMPARE(seen, (QList<std::optional<qint64>>{std::nullopt, 25}));
}

void TestSettingCustomizableParams::changeIsHeardBeforeTheWrite()
{
    WorkingRecord working;
    working.record.enableEndingSoonNotification = true;
    std::optional<bool> heldWhenHeard;
    const auto params = working.page().toCustomParams<bool>(
        &UserSettingOptional::enableEndingSoonNotification, u"$x"_qs, [&](const bool& value) {
            working.log << (value ? u"on"_qs : u"off"_qs);
            heldWhenHeard = working.record.enableEndingSoonNotification;
        });
    // change() tells the action and then stores. The action reads the record while it runs, and
    // finding the old `true` there shows that the write had not happened yet.
    params.change(false);
    QCOMPARE(working.log, (QStringList{u"off"_qs, u"write"_qs}));
    QCOMPARE(heldWhenHeard, std::optional<bool>(true));
    // Off is a value of the profile's own, not an unset field.
    QCOMPARE(working.record.enableEndingSoonNotification, std::optional<bool>(false));
}

void TestSettingCustomizableParams::storeTellsNobody()
{
    WorkingRecord working;
    working.record = busyRecord();
    int heard = 0;
    const auto params = working.page().toCustomParams<qint64>(
        &UserSettingOptional::sessionDuration, u"$session"_qs, [&](const qint64&) { ++heard; });
    // Unlike change(), store() writes without calling the action given above, so the counter stays
    // at 0 while the record gets 33.
    params.store(33);
    QCOMPARE(heard, 0);
    UserSettingOptional expected = busyRecord();
    expected.sessionDuration = 33;
    QCOMPARE(working.record, expected);
}

void TestSettingCustomizableParams::toCustomParamsWritesThroughTheEditorsBinding()
{
    WorkingRecord working;
    working.record = busyRecord();
    const UserSettingOptional defaults = withSession(40);
    const ProfileDetailViewParams page = working.page(defaults);
    // Taken before the write so the checks can tell the page's copy from the live record, which
    // start out equal.
    const UserSettingOptional original = page.originalSetting;
    const auto params = page.toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs);
    QCOMPARE(params.keyPath, &UserSettingOptional::sessionDuration);
    QCOMPARE(params.title, u"$session"_qs);
    QCOMPARE(params.isDefaultSetting, false);
    params.store(50);
    // The editor's record holds the value; the copies the page and the row carry do not.
    QCOMPARE(working.record.sessionDuration, std::optional<qint64>(50));
    QCOMPARE(page.originalSetting, original);
    QCOMPARE(page.defaultSetting, defaults);
    QCOMPARE(params.originalSetting, original);
    QCOMPARE(params.defaultSetting, defaults);
    // Reads the live record through the page's binding, so it shows 50 although `originalSetting`
    // of the same page still has the field unset.
    QCOMPARE(page.overrideSetting.get().sessionDuration, std::optional<qint64>(50));
}

void TestSettingCustomizableParams::toCustomParamsKeepsAbsentActionsAbsent()
{
    WorkingRecord working;
    const auto params = working.page({}, true).toCustomParams(&UserSettingOptional::totalBreath, u"$x"_qs);
    // An action left out has to arrive as an empty function, so that code using the row can test
    // whether there is one.
    QVERIFY(!params.onChange);
    QVERIFY(!params.onCustomizeChange);
    QVERIFY(params.isDefaultSetting);
}

void TestSettingCustomizableParams::integerFieldStoresAndDefaults_data()
{
    QTest::addColumn<UserSettingOptional>("defaults");
    QTest::addColumn<qint64>("lower");
    QTest::addColumn<qint64>("upper");
    QTest::addColumn<qint64>("fieldDefault");
    // The field's default is the inherited value brought into the range: 25 and 50 fit into 5 to
    // 240 and stay, 500 comes down to 240, and the built-in 25 goes up to 30 where the range
    // starts there.
    QTest::newRow("built-in") << UserSettingOptional() << qint64(5) << qint64(240) << qint64(25);
    QTest::newRow("default profile's") << withSession(50) << qint64(5) << qint64(240) << qint64(50);
    // A default profile synced from elsewhere may hold what this range refuses.
    QTest::newRow("default profile's above the range")
        << withSession(500) << qint64(5) << qint64(240) << qint64(240);
    QTest::newRow("built-in below the range")
        << UserSettingOptional() << qint64(30) << qint64(480) << qint64(30);
}

void TestSettingCustomizableParams::integerFieldStoresAndDefaults()
{
    QFETCH(UserSettingOptional, defaults);
    QFETCH(qint64, lower);
    QFETCH(qint64, upper);
    QFETCH(qint64, fieldDefault);
    WorkingRecord working;
    working.record = withSession(70); // the profile's own value does not count for the default
    int heard = 0;
    const auto params = working.page(defaults).toCustomParams<qint64>(
        &UserSettingOptional::sessionDuration, u"$session"_qs, [&](const qint64&) { ++heard; });
    const TextFieldIntegerParams integer = customizableIntegerParams(params, {lower, upper});
    QVERIFY(integer.isValid());
    QCOMPARE(integer.rangeBetween, (IntegerRange{lower, upper}));
    QCOMPARE(integer.defaultValue, fieldDefault);
    // The field stores without calling the row's action, so `heard` stays at 0. No lower bound in
    // the table equals the 70 held before, so this is a real change and gives one write.
    integer.onValueChange(lower);
    QCOMPARE(working.record.sessionDuration, std::optional<qint64>(lower));
    QCOMPARE(heard, 0);
    QCOMPARE(working.writes, 1);
    // The number the profile holds already is not written again.
    integer.onValueChange(lower);
    QCOMPARE(working.writes, 1);
}

QTEST_GUILESS_MAIN(TestSettingCustomizableParams)
#include "test_settingcustomizableparams.moc"
