// The editor sheet's state over a real profile: the first page and the menu, the page parameters writing the
// working copy, and whether there is anything to save.
#include "app/preferences/ProfileEditorModel.h"

#include <QTest>

using namespace kairu;
using Menu = SettingProfileDetailMenu;

Q_DECLARE_METATYPE(kairu::SettingProfileDetailMenu)
Q_DECLARE_METATYPE(std::optional<kairu::SettingProfileDetailMenu>)
Q_DECLARE_METATYPE(QList<kairu::SettingProfileDetailMenu>)

namespace {

Profile userProfile()
{
    Profile profile;
    profile.id = u"P1"_qs;
    profile.name = u"Deep work"_qs;
    profile.condition = LogicalConditionPayload{u"R"_qs, LOGICAL_CONDITION_TYPE, LogicalOperator::and_, {}};
    return profile;
}

Profile defaultProfile()
{
    Profile profile;
    profile.id = Profile::DEFAULT_KEY;
    profile.name = u"Default"_qs;
    return profile;
}

} // namespace

class TestProfileEditorModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageAndMenu_data();
    void firstPageAndMenu();
    void hasChanges();
    void pageParamsWriteTheWorkingCopy();
};

void TestProfileEditorModel::firstPageAndMenu_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<std::optional<Menu>>("given");
    QTest::addColumn<Menu>("first");
    QTest::addColumn<QList<Menu>>("menus");
    const QList<Menu> all{Menu::General, Menu::Session, Menu::Notification, Menu::WebBlocker,
                          Menu::AppBlocker};
    const QList<Menu> noGeneral = all.mid(1);
    QTest::newRow("user profile") << false << std::optional<Menu>() << Menu::General << all;
    QTest::newRow("default profile") << true << std::optional<Menu>() << Menu::Session << noGeneral;
    QTest::newRow("default profile at Notification")
        << true << std::optional<Menu>(Menu::Notification) << Menu::Notification << noGeneral;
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
    model.workingProfile().setName(u"Deep work "_qs);
    QVERIFY(model.hasChanges());
    model.workingProfile().setName(u"Deep work"_qs);
    QVERIFY(!model.hasChanges());

    model.workingProfile().edit([](Profile& profile) { profile.handleAdd(u"R"_qs, false); });
    QVERIFY(model.hasChanges());
    model.workingProfile().edit(
        [](Profile& profile) { profile.handleDelete(profile.condition->conditions.first().id()); });
    QVERIFY(!model.hasChanges());

    ProfileDetailViewParams params = model.pageParams();
    UserSettingOptional overrides = params.overrideSetting.get();
    overrides.sessionDuration = 40;
    params.overrideSetting.set(overrides);
    QVERIFY(model.hasChanges());
    overrides.sessionDuration.reset();
    params.overrideSetting.set(overrides);
    QVERIFY(!model.hasChanges());

    // No tree on either side is no change; a tree where there was none is one.
    ProfileEditorModel defaults(defaultProfile(), std::nullopt);
    QVERIFY(!defaults.hasChanges());
    defaults.workingProfile().edit([](Profile& profile) { profile.condition = userProfile().condition; });
    QVERIFY(defaults.hasChanges());
}

void TestProfileEditorModel::pageParamsWriteTheWorkingCopy()
{
    Profile profile = userProfile();
    profile.setting.totalBreath = 4;
    ProfileEditorModel model(profile, std::nullopt);
    QCOMPARE(model.pageParams().defaultSetting, userDefaultSettingOptional());
    UserSettingOptional stored;
    stored.sessionDuration = 50;
    model.setDefaultSetting(stored);
    const ProfileDetailViewParams params = model.pageParams();
    QCOMPARE(params.defaultSetting, stored);
    QCOMPARE(params.originalSetting, profile.setting);
    QVERIFY(!params.isDefaultSetting);
    params.toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs).setCustom(true);
    QCOMPARE(model.workingProfile().profile().setting.sessionDuration, std::optional<qint64>(50));
    QCOMPARE(model.originalProfile().setting, profile.setting);
}

QTEST_GUILESS_MAIN(TestProfileEditorModel)
#include "test_profileeditormodel.moc"
