// The account setting's stored and sent form, and its holder.
#include "app/account/AccountSettingManager.h"
#include "app/account/AccountSettingOptional.h"
#include "app/model/diff/Diffable.h"
#include "platform/defaults/UserDefaults.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

// All six fields are filled, each with a different value, so a lost or swapped field shows up in a
// comparison.
const AccountSetting answered{{u"focus"_qs, u"phone"_qs},
                              {u"calm"_qs, u"habit"_qs},
                              u"new"_qs,
                              u"guide"_qs,
                              u"Designer"_qs,
                              u"25-34"_qs};

// Text that does not parse gives an empty object, so a typo in an expected text fails against any
// record that is not empty.
QJsonObject objectOf(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Refuses every save, as a full disk would.
class FailingRepository final : public Repository<AccountSetting>
{
public:
    AccountSetting get() const override { return {}; }
    // The text of this error has to match the warning that aFailedStoreKeepsTheRecordInMemory
    // waits for.
    SaveResult save(const AccountSetting&) override { return tl::unexpected(StorageError{u"disk full"_qs}); }
    AccountSetting defaultValue() const override { return {}; }
};

} // namespace

class TestAccountSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedForm_data();
    void storedForm();
    void writtenWithTheSixKeys();
    void partialSettingWritesOnlyWhatItSets();
    void managerStartsFromTheStoreAndSavesThere();
    void saveAnnouncesEvenAnEqualRecord();
    void aFailedStoreKeepsTheRecordInMemory();
};

void TestAccountSetting::storedForm_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
    QTest::addColumn<AccountSetting>("read");

    // The full record with one answer emptied, which is what reading has to give when "age_group"
    // is absent.
    AccountSetting withoutAge = answered;
    withoutAge.ageGroup.clear();
    QTest::newRow("nothing stored") << QByteArray() << AccountSetting{};
    QTest::newRow("every answer")
        << QByteArray(R"({"onboarding_issue":["focus","phone"],"onboarding_goal":["calm","habit"],)"
                      R"("onboarding_pomodoro_familiarity":"new","onboarding_expectation":"guide",)"
                      R"("profession":"Designer","age_group":"25-34"})")
        << answered;
    // Written by a version without that answer: the others are kept.
    QTest::newRow("a key missing: that field empty")
        << QByteArray(R"({"onboarding_issue":["focus","phone"],"onboarding_goal":["calm","habit"],)"
                      R"("onboarding_pomodoro_familiarity":"new","onboarding_expectation":"guide",)"
                      R"("profession":"Designer"})")
        << withoutAge;
    // A wrong kind is treated unlike a missing key: the number 5 in place of a text discards the
    // whole record, the valid "25-34" included.
    QTest::newRow("a value of the wrong kind: empty setting")
        << QByteArray(R"({"profession":5,"age_group":"25-34"})") << AccountSetting{};
    QTest::newRow("not JSON: empty setting") << QByteArray("{profession") << AccountSetting{};
}

void TestAccountSetting::storedForm()
{
    QFETCH(QByteArray, stored);
    QFETCH(AccountSetting, read);
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs));
    // With nothing stored the key is left unset, so the first row tests a missing key and not
    // empty data.
    if (!stored.isEmpty())
        QVERIFY(defaults->setData(u"accountSettings"_qs, stored));
    QCOMPARE(accountSettingRepository(defaults)->get(), read);
}

void TestAccountSetting::writtenWithTheSixKeys()
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs));
    QVERIFY(accountSettingRepository(defaults)->save(answered));
    // Read from the defaults directly and not through the repository, because a key misspelt the
    // same way in writing and reading would pass a round trip unnoticed. Compared as objects, the
    // order of the keys does not matter.
    const QJsonObject written =
        QJsonDocument::fromJson(defaults->object(u"accountSettings"_qs).toByteArray()).object();
    QCOMPARE(written, objectOf(R"({"onboarding_issue":["focus","phone"],"onboarding_goal":["calm","habit"],)"
                               R"("onboarding_pomodoro_familiarity":"new","onboarding_expectation":"guide",)"
                               R"("profession":"Designer","age_group":"25-34"})"));
    QCOMPARE(accountSettingRepository(defaults)->get(), answered);
}

void TestAccountSetting::partialSettingWritesOnlyWhatItSets()
{
    AccountSettingOptional partial;
    // Not in alphabetical order, so a list that was sorted on the way would be noticed.
    partial.onboardingGoal = QStringList{u"b"_qs, u"a"_qs};
    partial.ageGroup = u"35-44"_qs;
    QCOMPARE(toDifferencePayload(partial), objectOf(R"({"onboarding_goal":["b","a"],"age_group":"35-44"})"));
    // An absent key has to leave its field unset: one key is given, and the other five fields stay
    // at their default.
    QCOMPARE(decoder().decodeValue<AccountSettingOptional>(objectOf(R"({"age_group":"35-44"})")),
             (AccountSettingOptional{{}, {}, {}, {}, {}, u"35-44"_qs}));
    // Applied over a full record, only the set fields change.
    AccountSetting expected = answered;
    expected.onboardingGoal = {u"b"_qs, u"a"_qs};
    expected.ageGroup = u"35-44"_qs;
    // The difference from an empty partial setting holds just the two set fields. Applied to the
    // full record it replaces the goals and the age group, while "Designer" and the other answers
    // stay.
    QCOMPARE(kairu::apply(answered, diffed(partial, AccountSettingOptional{})), expected);
}

void TestAccountSetting::managerStartsFromTheStoreAndSavesThere()
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs));
    // Saved before the manager is built, since the manager is expected to take its starting record
    // from the store.
    QVERIFY(accountSettingRepository(defaults)->save(answered));
    AccountSettingManager manager(accountSettingRepository(defaults));
    QCOMPARE(manager.accountSetting(), answered);
    QCOMPARE(manager.get(&AccountSetting::onboardingGoal), (QStringList{u"calm"_qs, u"habit"_qs}));

    AccountSetting changed = answered;
    changed.profession = u"Writer"_qs;
    manager.save(changed);
    // A second manager has only the store to start from, so this shows that the save went further
    // than the first manager's memory.
    QCOMPARE(AccountSettingManager(accountSettingRepository(defaults)).accountSetting(), changed);
}

void TestAccountSetting::saveAnnouncesEvenAnEqualRecord()
{
    QTemporaryDir dir;
    AccountSettingManager manager(
        accountSettingRepository(std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs))));
    QSignalSpy announced(&manager, &AccountSettingManager::accountSettingChanged);
    manager.save(answered);
    manager.save(answered);
    // The second save changes nothing in the record and still has to signal: two saves, two
    // signals.
    QCOMPARE(announced.size(), 2);
    QCOMPARE(announced.last().first().value<AccountSetting>(), answered);
}

void TestAccountSetting::aFailedStoreKeepsTheRecordInMemory()
{
    AccountSettingManager manager(std::make_shared<FailingRepository>());
    // Has to come before the save that logs the warning. The test also fails when this exact
    // message does not appear.
    QTest::ignoreMessage(QtWarningMsg, "The account setting could not be stored: disk full");
    manager.save(answered);
    // The manager started from the repository's empty setting, so the six answers can only come
    // from the save that failed to reach the store.
    QCOMPARE(manager.accountSetting(), answered);
}

QTEST_GUILESS_MAIN(TestAccountSetting)
#include "test_account_setting.moc"
