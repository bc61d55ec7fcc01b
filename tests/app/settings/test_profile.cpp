#include "app/design/types/ToastManagable.h"
#include "app/model/project/Project.h"
#include "app/settings/profile/MockSettingContainer.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/settings/profile/SettingModelContainerRepository.h"
#include "platform/defaults/UserDefaults.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

LogicalConditionPayload intentionContains(const QString& id, const QString& text)
{
    return LogicalConditionPayload{
        .id = id + "-root",
        .type = LOGICAL_CONDITION_TYPE,
        .logicalOperator = LogicalOperator::and_,
        .conditions = {StringConditionPayload{.id = id + "-rule",
                                              .type = STRING_CONDITION_TYPE,
                                              .property = SessionQueryProperty::intention,
                                              .matchType = MatchType::contains,
                                              .query = text,
                                              .caseSensitive = false}}};
}

LogicalConditionPayload inCategories(const QString& id, const QString& ids)
{
    LogicalConditionPayload tree = intentionContains(id, ids);
    StringConditionPayload* rule = tree.conditions.first().stringCondition();
    rule->property = SessionQueryProperty::project;
    rule->matchType = MatchType::in;
    return tree;
}

Profile profile(const QString& id, std::optional<LogicalConditionPayload> condition = std::nullopt,
                UserSettingOptional setting = {})
{
    return Profile{.id = id, .name = id + " name", .condition = std::move(condition), .setting = setting};
}

Project projectWithId(const QString& id)
{
    Project project;
    project.id = id;
    return project;
}

QByteArray profileListBytes(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QJsonObject profileObject(const Profile& p)
{
    return encoder().encodeValue(p)->toObject();
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<UserDefaults> m_defaults;
    RecordingToastManager m_toasts;
    int m_domain = 0;

    std::unique_ptr<SettingModelContainer> makeContainer()
    {
        return std::make_unique<SettingModelContainer>(m_defaults, &m_toasts);
    }
    void store(const QJsonArray& profiles)
    {
        m_defaults->setData(SettingModelContainer::STORAGE_KEY, profileListBytes(profiles));
    }
    QVariantList backup() const
    {
        const QVariant kept = m_defaults->object(SettingModelContainer::BACKUP_KEY);
        return kept.typeId() == QMetaType::QVariantList ? kept.toList() : QVariantList{u"not an array"_qs};
    }
    QList<Profile> storedProfiles() const
    {
        return decoder()
            .decode<QList<Profile>>(m_defaults->dataForKey(SettingModelContainer::STORAGE_KEY).value_or(""))
            .value_or(QList<Profile>{});
    }

private Q_SLOTS:
    void init()
    {
        m_defaults =
            std::make_shared<UserDefaults>(m_dir.filePath(QString("defaults-%1.json").arg(++m_domain)));
        m_toasts.clear();
    }

    // Profile records

    void profileJson()
    {
        const Profile without = profile("p1", std::nullopt, UserSettingOptional{.sessionDuration = 50});
        const QJsonObject object = profileObject(without);
        QVERIFY(!object.contains("condition"));
        QCOMPARE(object.value("setting").toObject(), (QJsonObject{{"session_duration", 50}}));

        QJsonObject withNull = object;
        withNull.insert("condition", QJsonValue::Null);
        QVERIFY(*decoder().decodeValue<Profile>(withNull) == without);

        const Profile with = profile("p2", intentionContains("a", "write"));
        QVERIFY(*decoder().decode<Profile>(*encoder().encode(with)) == with);

        QJsonObject noSetting = profileObject(with);
        noSetting.remove("setting");
        QVERIFY(!decoder().decodeValue<Profile>(noSetting).has_value());
    }

    void profileEquality()
    {
        QVERIFY(profile("p", intentionContains("a", "x")) == profile("p", intentionContains("a", "x")));
        LogicalConditionPayload two = intentionContains("a", "x");
        two.conditions.append(StringConditionPayload{.id = "second",
                                                     .type = STRING_CONDITION_TYPE,
                                                     .property = SessionQueryProperty::intention,
                                                     .matchType = MatchType::equal,
                                                     .query = "y",
                                                     .caseSensitive = false});
        LogicalConditionPayload swapped = two;
        swapped.conditions.swapItemsAt(0, 1);
        QVERIFY(!(profile("p", two) == profile("p", swapped)));
        QVERIFY(!(profile("p") == profile("p", intentionContains("a", "x"))));
    }

    void profileEditsChangeOnlyWhatTheySay()
    {
        Profile p = profile("p", intentionContains("a", "write"), UserSettingOptional{.totalBreath = 2});
        const UserSettingOptional setting = p.setting;
        p.handleAdd("a-root", true);
        QCOMPARE(p.condition->conditions.size(), 2);
        p.handleUpdateStringRecursively("a-rule", &StringConditionPayload::query, QString("read"));
        QCOMPARE(findById("a-rule", p.profileLogicalCondition())->stringCondition()->query, QString("read"));
        QVERIFY(p.setting == setting);

        Profile noTree = profile("q");
        noTree.handleAdd("anything", false);
        QVERIFY(!noTree.condition.has_value());
    }

    // The container

    void firstLaunch()
    {
        auto container = makeContainer();
        QCOMPARE(container->profiles().size(), 1);
        QVERIFY(container->profiles().first() == SettingModelContainer::DEFAULT_PROFILE());
        QCOMPARE(container->currentProfileId(), QString("__DEFAULT__"));
        QVERIFY(container->isDefault());
        QCOMPARE((*container)[&UserSettingOptional::sessionDuration], 25);
        QCOMPARE(container->sessionDurationSecond(), 1500);
        QVERIFY(!m_defaults->object(SettingModelContainer::STORAGE_KEY).isValid()); // nothing written yet
    }

    // Which value a session runs with: active profile, else default profile, else built-in.
    void valueLookupOrder_data()
    {
        QTest::addColumn<std::optional<qint64>>("activeValue");
        QTest::addColumn<std::optional<qint64>>("defaultValue");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("active profile sets it")
            << std::optional<qint64>(40) << std::optional<qint64>(50) << qint64(40);
        QTest::newRow("only the default profile")
            << std::optional<qint64>() << std::optional<qint64>(50) << qint64(50);
        QTest::newRow("neither") << std::optional<qint64>() << std::optional<qint64>() << qint64(25);
        QTest::newRow("active sets the built-in value")
            << std::optional<qint64>(25) << std::optional<qint64>(50) << qint64(25);
        QTest::newRow("too long is clamped") << std::optional<qint64>(1'000'000) << std::optional<qint64>()
                                             << SettingModelContainer::MAX_DURATION_MINUTES;
        QTest::newRow("huge would overflow in seconds")
            << std::optional<qint64>(200'000'000'000'000'000) << std::optional<qint64>()
            << SettingModelContainer::MAX_DURATION_MINUTES;
        QTest::newRow("negative is clamped")
            << std::optional<qint64>(-5) << std::optional<qint64>() << qint64(0);
        QTest::newRow("default profile's value clamped too")
            << std::optional<qint64>() << std::optional<qint64>(20'000)
            << SettingModelContainer::MAX_DURATION_MINUTES;
    }
    void valueLookupOrder()
    {
        QFETCH(std::optional<qint64>, activeValue);
        QFETCH(std::optional<qint64>, defaultValue);
        QFETCH(qint64, expected);
        auto container = makeContainer();
        container->setProfiles(
            {profile("__DEFAULT__", std::nullopt, UserSettingOptional{.sessionDuration = defaultValue}),
             profile("A", std::nullopt, UserSettingOptional{.sessionDuration = activeValue})});
        container->setCurrentProfileId("A");
        QCOMPARE((*container)[&UserSettingOptional::sessionDuration], expected);
        QCOMPARE(container->sessionDurationSecond(), expected * 60);
        // The stored value stays as the user set it.
        QCOMPARE(storedProfiles().value(1).setting.sessionDuration, activeValue);
    }

    void unknownActiveIdUsesTheDefaultProfile()
    {
        auto container = makeContainer();
        container->setProfiles(
            {profile("__DEFAULT__", std::nullopt, UserSettingOptional{.endingSoonDuration = 4})});
        container->setCurrentProfileId("gone");
        QCOMPARE(container->selectedProfile().id, QString("__DEFAULT__"));
        QCOMPARE(container->endingSoonDurationSecond(), 240);
        // Other fields come from the built-in values.
        QVERIFY(container->value(&UserSettingOptional::playEndingSoon));
        QVERIFY(container->value(&UserSettingOptional::sessionWebsiteBlockerType) ==
                WebsiteBlockerType::DenyList);
    }

    void groupSwitchedOnByTheActiveProfile_data()
    {
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on") << std::optional(true) << "profile.example";
        QTest::newRow("off") << std::optional(false) << "default.example";
        QTest::newRow("unset") << std::optional<bool>() << "default.example";
    }
    void groupSwitchedOnByTheActiveProfile()
    {
        QFETCH(std::optional<bool>, enabled);
        QFETCH(QString, expected);
        auto container = makeContainer();
        container->setProfiles({profile("__DEFAULT__", std::nullopt,
                                        UserSettingOptional{.sessionWebsiteToDeny = "default.example"}),
                                profile("A", std::nullopt,
                                        UserSettingOptional{.enableSessionWebsiteBlocker = enabled,
                                                            .sessionWebsiteToDeny = "profile.example"})});
        container->setCurrentProfileId("A");
        QCOMPARE(container->fallbackToDefaultValueByBooleanKeypath(
                     &UserSettingOptional::enableSessionWebsiteBlocker,
                     &UserSettingOptional::sessionWebsiteToDeny),
                 expected);
    }

    // The profile a session runs with.
    void profileChoice_data()
    {
        QTest::addColumn<QString>("intention");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of two matching") << "write and read"
                                               << "P1"
                                               << "writing";
        QTest::newRow("second matches") << "read"
                                        << "P1"
                                        << "reading";
        QTest::newRow("category rule") << "email"
                                       << "P2"
                                       << "category";
        QTest::newRow("default category by its key") << "email"
                                                     << ""
                                                     << "default category";
        QTest::newRow("nothing matches") << "email"
                                         << "P1"
                                         << "__DEFAULT__";
    }
    void profileChoice()
    {
        QFETCH(QString, intention);
        QFETCH(QString, projectId);
        QFETCH(QString, expected);
        auto container = makeContainer();
        container->setProfiles({SettingModelContainer::DEFAULT_PROFILE(),
                                profile("no tree"), // never chosen by matching
                                profile("writing", intentionContains("w", "write")),
                                profile("reading", intentionContains("r", "read")),
                                profile("category", inCategories("c", "P2,P3")),
                                profile("default category", inCategories("d", "__DEFAULT_PROJECT__"))});
        QCOMPARE(container->getProfileByIntention(intention, projectWithId(projectId)).id, expected);
    }

    void handlerSwitchesOnceWithOneToast()
    {
        auto container = makeContainer();
        container->setProfiles(
            {SettingModelContainer::DEFAULT_PROFILE(), profile("writing", intentionContains("w", "write"))});
        UpdateSettingModelHandler handler(*container);
        QSignalSpy idChanges(container.get(), &SettingModelContainer::currentProfileIdChanged);

        const auto first = handler.updateAndReturnNextProfileIfChanged("write", projectWithId("P"));
        QVERIFY(first.has_value());
        QCOMPARE(first->id, QString("writing"));
        QCOMPARE(container->currentProfileId(), QString("writing"));
        QCOMPARE(m_toasts.messages().size(), 1);
        QCOMPARE(m_toasts.messages().first().message, QString("Profile changed to writing name"));
        QVERIFY(!m_toasts.messages().first().title.has_value());

        QVERIFY(!handler.updateAndReturnNextProfileIfChanged("write", projectWithId("P")).has_value());
        QCOMPARE(m_toasts.messages().size(), 1);
        QCOMPARE(idChanges.size(), 1);

        container->setCurrentProfileId("writing"); // the same id publishes again, without a toast
        QCOMPARE(idChanges.size(), 2);
        QCOMPARE(m_toasts.messages().size(), 1);
    }

    void assigningProfilesSavesAndReindexes()
    {
        auto container = makeContainer();
        QSignalSpy published(container.get(), &SettingModelContainer::profilesChanged);
        container->registerNewProfile(profile("registered"));
        QVERIFY(container->byProfileId().contains("registered"));
        container->setCurrentProfileId("registered");
        QCOMPARE(container->selectedProfile().id, QString("registered"));

        const QList<Profile> list{SettingModelContainer::DEFAULT_PROFILE(), profile("A"),
                                  profile("A", intentionContains("x", "y"))};
        container->setProfiles(list);
        QCOMPARE(published.size(), 1);
        QVERIFY(!container->byProfileId().contains("registered"));
        QVERIFY(container->byProfileId().value("A").condition.has_value()); // the later of two ids wins
        QCOMPARE(storedProfiles(), list);

        // A new container reads the list back as stored.
        auto again = makeContainer();
        QCOMPARE(again->profiles(), list);
        QCOMPARE(again->currentProfileId(), QString("__DEFAULT__"));
    }

    void storedDefaultProfileKeepsItsOverlay()
    {
        store({profileObject(
            profile("__DEFAULT__", std::nullopt, UserSettingOptional{.sessionDuration = 50}))});
        auto container = makeContainer();
        QCOMPARE((*container)[&UserSettingOptional::sessionDuration], 50);
        QCOMPARE((*container)[&UserSettingOptional::shortRestDuration], 5);
    }

    // One unreadable profile costs neither the others nor itself.
    void unreadableProfileIsKeptAside()
    {
        QJsonObject broken = profileObject(profile("broken"));
        broken.remove("setting");
        const Profile good = profile("good", intentionContains("g", "write"));
        store({profileObject(SettingModelContainer::DEFAULT_PROFILE()), broken, profileObject(good)});

        auto container = makeContainer();
        QCOMPARE(container->profiles().size(), 2);
        QVERIFY(container->profiles().last() == good);
        QCOMPARE(backup(), QVariantList{JSONEncoder::serialize(broken)});

        // Saving the list afterwards keeps what was set aside; reading again does not duplicate it.
        container->setProfiles(container->profiles());
        auto again = makeContainer();
        QCOMPARE(again->profiles().size(), 2);
        QCOMPARE(backup(), QVariantList{JSONEncoder::serialize(broken)});
    }

    void listWithoutDefaultGetsTheBuiltInOne()
    {
        const Profile a = profile("A", intentionContains("a", "write"));
        const Profile b = profile("B", intentionContains("b", "read"));
        store({profileObject(a), profileObject(b)});
        auto container = makeContainer();
        QCOMPARE(container->profiles(), (QList<Profile>{SettingModelContainer::DEFAULT_PROFILE(), a, b}));
        QVERIFY(!m_defaults->object(SettingModelContainer::BACKUP_KEY).isValid());
    }

    void unreadableListIsKeptAsItWas_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("not JSON") << QVariant(QByteArray("[{\"id\":"));
        QTest::newRow("not a list") << QVariant(QByteArray("{\"id\":\"x\"}"));
        QTest::newRow("not data") << QVariant(QString("profiles"));
    }
    void unreadableListIsKeptAsItWas()
    {
        QFETCH(QVariant, stored);
        m_defaults->set(SettingModelContainer::STORAGE_KEY, stored);
        auto container = makeContainer();
        QCOMPARE(container->profiles(), QList<Profile>{SettingModelContainer::DEFAULT_PROFILE()});
        container->setProfiles(container->profiles());
        QCOMPARE(backup(), QVariantList{stored});
    }

    // Whatever stands under the backup key already is never replaced or emptied: it leads the entries, the
    // damage found now follows, and a second launch adds nothing twice.
    void backupKeepsWhatWasKeptBefore_data()
    {
        QTest::addColumn<QVariant>("earlier"); // under the backup key before the launch
        QTest::addColumn<QVariant>("stored");  // under the profile key
        QTest::addColumn<QVariantList>("expected");

        QJsonObject broken = profileObject(profile("broken"));
        broken.remove("setting");
        QJsonObject old = profileObject(profile("old"));
        old.remove("name");
        const QByteArray brokenEntry = JSONEncoder::serialize(broken);
        const QByteArray oldEntry = JSONEncoder::serialize(old);
        const QVariant listWithBroken =
            profileListBytes({profileObject(SettingModelContainer::DEFAULT_PROFILE()), broken,
                              profileObject(profile("good"))});
        const QVariant notAList = QByteArray(R"({"id":"x"})");
        const QVariant firstFormArray = QJsonDocument(QJsonArray{old}).toJson();
        const QVariant textBlob = QString("old profiles");
        const QVariant dataBlob = QByteArray("[{\"id\":");

        QTest::newRow("none, unreadable profile")
            << QVariant() << listWithBroken << QVariantList{brokenEntry};
        QTest::newRow("none, not a list") << QVariant() << notAList << QVariantList{notAList};
        QTest::newRow("blob, unreadable profile")
            << textBlob << listWithBroken << QVariantList{textBlob, brokenEntry};
        QTest::newRow("blob, not a list") << dataBlob << notAList << QVariantList{dataBlob, notAList};
        QTest::newRow("first-form array, unreadable profile")
            << firstFormArray << listWithBroken << QVariantList{oldEntry, brokenEntry};
        QTest::newRow("first-form array, not a list")
            << firstFormArray << textBlob << QVariantList{oldEntry, textBlob};
        QTest::newRow("entries, unreadable profile")
            << QVariant(QVariantList{oldEntry, textBlob}) << listWithBroken
            << QVariantList{oldEntry, textBlob, brokenEntry};
        QTest::newRow("entries holding it already") << QVariant(QVariantList{brokenEntry, textBlob})
                                                    << listWithBroken << QVariantList{brokenEntry, textBlob};
    }

    void backupKeepsWhatWasKeptBefore()
    {
        QFETCH(QVariant, earlier);
        QFETCH(QVariant, stored);
        QFETCH(QVariantList, expected);
        if (earlier.isValid())
            QVERIFY(m_defaults->set(SettingModelContainer::BACKUP_KEY, earlier));
        QVERIFY(m_defaults->set(SettingModelContainer::STORAGE_KEY, stored));

        makeContainer(); // the launch that finds the damage
        QCOMPARE(backup(), expected);
        makeContainer()->setProfiles({SettingModelContainer::DEFAULT_PROFILE()}); // still there: found again
        QCOMPARE(backup(), expected);
        makeContainer();
        QCOMPARE(backup(), expected);
    }

    // The backup has one limit, its size; what would pass it is logged, the rest is still kept.
    void backupOverItsLimitKeepsTheEarlierAndLogsTheRest()
    {
        const QVariantList earlier{QByteArray(150 * 1024, 'e')};
        QVERIFY(m_defaults->set(SettingModelContainer::BACKUP_KEY, earlier));
        QJsonObject large = profileObject(profile(QString(100 * 1024, u'l')));
        large.remove("setting");
        QJsonObject small = profileObject(profile("small"));
        small.remove("setting");
        store({profileObject(SettingModelContainer::DEFAULT_PROFILE()), large, small});

        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^Some stored profiles do not read and an entry of \\d+ bytes cannot "
                               "be kept: profileConfiguration.bak would pass its limit of 262144 bytes"));
        QTest::ignoreMessage(QtWarningMsg,
                             "Some stored profiles do not read; kept under profileConfiguration.bak");
        auto container = makeContainer();
        QCOMPARE(container->profiles().size(), 1);
        QCOMPARE(backup(), (QVariantList{earlier.first(), JSONEncoder::serialize(small)}));
    }

    void resetWhileAUserProfileIsActive()
    {
        auto container = makeContainer();
        container->setProfiles({SettingModelContainer::DEFAULT_PROFILE(), profile("A")});
        container->setCurrentProfileId("A");
        m_toasts.clear();
        container->reset();
        QCOMPARE(storedProfiles(), QList<Profile>{SettingModelContainer::DEFAULT_PROFILE()});
        QCOMPARE(container->byProfileId().keys(), QStringList{"__DEFAULT__"});
        QVERIFY(container->isDefault());
        QCOMPARE(m_toasts.messages().size(), 1);
        QCOMPARE(m_toasts.messages().first().message, QString("Profile changed to Default"));
    }

    void gettersReadThroughTheContainer()
    {
        auto container = makeContainer();
        container->setProfiles(
            {profile("__DEFAULT__", std::nullopt,
                     UserSettingOptional{.breakWebsiteToDeny = "default.example"}),
             profile("A", std::nullopt,
                     UserSettingOptional{.longRestDuration = 40, .breakWebsiteToDeny = "profile.example"})});
        container->setCurrentProfileId("A");
        const SettingModelContainerRepository<qint64> longRest(*container,
                                                               &UserSettingOptional::longRestDuration);
        QCOMPARE(longRest.get(), 40);
        const SettingModelContainerFallbackRepository<QString> denyList(
            *container, &UserSettingOptional::breakWebsiteToDeny,
            &UserSettingOptional::enableBreakWebsiteBlocker);
        QCOMPARE(denyList.get(), QString("default.example")); // the profile does not switch the group on
    }

    void mockAnswersAndCounts()
    {
        MockSettingContainer mock;
        const SettingModelContainable& settings = mock;
        QCOMPARE(settings[&UserSettingOptional::sessionDuration], 0);
        QCOMPARE(settings[&UserSettingOptional::playEndingSoon], false);
        mock.setMockValue<qint64>(50, &UserSettingOptional::sessionDuration);
        QCOMPARE(settings[&UserSettingOptional::sessionDuration], 50);
        QCOMPARE(mock.getAccessCount(&UserSettingOptional::sessionDuration), 2);
        QCOMPARE(mock.getAccessCount(&UserSettingOptional::shortRestDuration), 0);
        mock.reset();
        QVERIFY(mock.mockValues().isEmpty() && mock.accessCounts().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "test_profile.moc"
