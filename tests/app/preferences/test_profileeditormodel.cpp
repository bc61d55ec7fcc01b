// The editor sheet's state over a real profile: the first page and the menu, the page parameters writing the
// working copy, and whether there is anything to save.
#include "app/preferences/ProfileEditorModel.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"

#include <QTest>

using namespace kairu;
using Menu = SettingProfileDetailMenu;

// The tests build a ProfileEditorModel from a plain profile value and an optional starting page,
// then change its working copy directly or through the page parameters. Whether there is something
// to save is checked by changing a value and putting it back. For leaving, the sheet recorder and
// the guarded step write into one string list, so that list shows both what ran and in which
// order. The metatype declarations let the data tables carry the menu types through QTest columns
// and QFETCH.
Q_DECLARE_METATYPE(kairu::SettingProfileDetailMenu)
Q_DECLARE_METATYPE(std::optional<kairu::SettingProfileDetailMenu>)
Q_DECLARE_METATYPE(QList<kairu::SettingProfileDetailMenu>)

namespace {

Profile userProfile()
{
    Profile profile;
    profile.id = u"P1"_qs;
    profile.name = u"Deep work"_qs;
    // The root group starts with no children, and its id "R" is the one hasChanges() later passes
    // to handleAdd().
    profile.condition = LogicalConditionPayload{u"R"_qs, LOGICAL_CONDITION_TYPE, LogicalOperator::and_, {}};
    return profile;
}

// Unlike userProfile(), this one gets no condition tree; hasChanges() relies on that for its last
// case.
Profile defaultProfile()
{
    Profile profile;
    profile.id = Profile::DEFAULT_KEY;
    profile.name = u"Default"_qs;
    return profile;
}

// Records what the editor asks of the sheets, in order, into a shared trace.
class RecordingSheets final : public SheetNavigatable
{
public:
    // The trace is held by reference, so the list must outlive the recorder; leaving() declares it
    // first.
    explicit RecordingSheets(QStringList& trace) : m_trace(trace) {}
    void navigateToSheet(const SheetType&) override { m_trace << u"open"_qs; }
    void dismissSheet() override { m_trace << u"dismiss"_qs; }

private:
    QStringList& m_trace;
};

} // namespace

class TestProfileEditorModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageAndMenu_data();
    void firstPageAndMenu();
    void hasChanges();
    void pageParamsWriteTheWorkingCopy();
    void leaving_data();
    void leaving();
};

void TestProfileEditorModel::firstPageAndMenu_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<std::optional<Menu>>("given");
    QTest::addColumn<Menu>("first");
    QTest::addColumn<QList<Menu>>("menus");
    const QList<Menu> all{Menu::General, Menu::Session, Menu::Notification, Menu::WebBlocker,
                          Menu::AppBlocker};
    // Dropping the first entry removes General and leaves Session, Notification, WebBlocker and
    // AppBlocker.
    const QList<Menu> noGeneral = all.mid(1);
    QTest::newRow("user profile") << false << std::optional<Menu>() << Menu::General << all;
    QTest::newRow("default profile") << true << std::optional<Menu>() << Menu::Session << noGeneral;
    QTest::newRow("default profile at Notification")
        << true << std::optional<Menu>(Menu::Notification) << Menu::Notification << noGeneral;
    // A given page is opened even when the menu does not list it: iOSDistractionBlocker is the
    // first page here but is missing from noGeneral.
    QTest::newRow("the phone's blocker given") << true << std::optional<Menu>(Menu::iOSDistractionBlocker)
                                               << Menu::iOSDistractionBlocker << noGeneral;
}

void TestProfileEditorModel::firstPageAndMenu()
{
    QFETCH(bool, isDefault);
    QFETCH(std::optional<Menu>, given);
    QFETCH(Menu, first);
    QFETCH(QList<Menu>, menus);
    ProfileEditorModel model(isDefault ? defaultProfile() : userProfile(), given);
    QVERIFY(model.firstPage() == first);
    QVERIFY(model.menus() == menus);
    QCOMPARE(model.isDefault(), isDefault);
}

void TestProfileEditorModel::hasChanges()
{
    ProfileEditorModel model(userProfile(), std::nullopt);
    QVERIFY(!model.hasChanges());
    // Only a trailing space differs, and that already counts as a change, so names are compared
    // without trimming.
    model.workingProfile().setName(u"Deep work "_qs);
    QVERIFY(model.hasChanges());
    // Putting the old name back clears the state: what matters is the difference from the
    // original, not that an edit took place.
    model.workingProfile().setName(u"Deep work"_qs);
    QVERIFY(!model.hasChanges());

    model.workingProfile().edit([](Profile& profile) { profile.handleAdd(u"R"_qs, false); });
    QVERIFY(model.hasChanges());
    // The added rule's id is not known beforehand, so it is read from the working tree. This
    // relies on the add above having given the root its first child.
    model.workingProfile().edit(
        [](Profile& profile) { profile.handleDelete(profile.condition->conditions.first().id()); });
    QVERIFY(!model.hasChanges());

    ProfileDetailViewParams params = model.pageParams();
    // This is a local copy; changing it has no effect on the model until set() hands it back.
    UserSettingOptional overrides = params.overrideSetting.get();
    overrides.sessionDuration = 40;
    params.overrideSetting.set(overrides);
    QVERIFY(model.hasChanges());
    // Unset, not some default number, is what the original holds, so only reset() brings the two
    // sides level again.
    overrides.sessionDuration.reset();
    params.overrideSetting.set(overrides);
    QVERIFY(!model.hasChanges());

    // No tree on either side is no change; a tree where there was none is one.
    ProfileEditorModel defaults(defaultProfile(), std::nullopt);
    QVERIFY(!defaults.hasChanges());
    // The tree assigned here is an empty root group, so even a tree without rules differs from
    // having none.
    defaults.workingProfile().edit([](Profile& profile) { profile.condition = userProfile().condition; });
    QVERIFY(defaults.hasChanges());
}

void TestProfileEditorModel::pageParamsWriteTheWorkingCopy()
{
    Profile profile = userProfile();
    // An override present from the start gives the later comparisons with the original setting a
    // value to hold on to.
    profile.setting.totalBreath = 4;
    ProfileEditorModel model(profile, std::nullopt);
    // Until setDefaultSetting() is called, the pages get the built-in defaults.
    QCOMPARE(model.pageParams().defaultSetting, userDefaultSettingOptional());
    UserSettingOptional stored;
    stored.sessionDuration = 50;
    model.setDefaultSetting(stored);
    const ProfileDetailViewParams params = model.pageParams();
    QCOMPARE(params.defaultSetting, stored);
    QCOMPARE(params.originalSetting, profile.setting);
    QVERIFY(!params.isDefaultSetting);
    // The profile has no session duration of its own, so switching it to custom takes the 50 from
    // the default setting and writes it to the working copy.
    params.toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs).setCustom(true);
    QCOMPARE(model.workingProfile().profile().setting.sessionDuration, std::optional<qint64>(50));
    // The write must stop at the working copy; if it reached the original, the two would be equal
    // and the edit could not be saved.
    QCOMPARE(model.originalProfile().setting, profile.setting);
}

void TestProfileEditorModel::leaving_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("byGuard");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<bool>("asks");
    QTest::newRow("close without changes") << false << false << QStringList{u"dismiss"_qs} << false;
    QTest::newRow("close with changes") << true << false << QStringList{} << true;
    // The guarded step first, then the sheet goes.
    QTest::newRow("guard without changes")
        << false << true << QStringList{u"leave"_qs, u"dismiss"_qs} << false;
    // Held back: the step never runs and the sheet stays.
    QTest::newRow("guard with changes") << true << true << QStringList{} << true;
}

void TestProfileEditorModel::leaving()
{
    QFETCH(bool, edited);
    QFETCH(bool, byGuard);
    QFETCH(QStringList, trace);
    QFETCH(bool, asks);
    ProfileEditorModel model(userProfile(), std::nullopt);
    if (edited)
        model.workingProfile().setName(u"Shallow work"_qs);
    QStringList calls;
    RecordingSheets sheets(calls);
    int alerts = 0;
    // Connected after the edit, so only signals from the leaving call are counted.
    connect(&model, &ProfileEditorModel::alertTypeChanged, this, [&alerts] { ++alerts; });
    if (byGuard)
        model.handleBack(sheets, [&calls] { calls << u"leave"_qs; });
    else
        model.handleClose(sheets);
    QCOMPARE(calls, trace);
    // The question comes up in just the rows with edits, whichever way the sheet is left.
    QCOMPARE(model.alertType(),
             asks ? std::optional(SettingProfileDetailAlertType::confirmCancelChanges) : std::nullopt);
    QCOMPARE(alerts, asks ? 1 : 0);
    // Cancelling the question keeps the edits.
    model.setAlertType(std::nullopt);
    // Clearing the alert comes after the signal count was checked, so a signal it sends cannot
    // disturb that check.
    QCOMPARE(model.hasChanges(), edited);
}

QTEST_GUILESS_MAIN(TestProfileEditorModel)
#include "test_profileeditormodel.moc"
