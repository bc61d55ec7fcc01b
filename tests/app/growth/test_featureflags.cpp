#include "app/growth/DebugFlagManager.h"
#include "app/growth/FeatureFlagManager.h"
#include "platform/defaults/UserDefaults.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

// The todo features follow the stored flag "intention_list", read on every question; the debug flags are on.
class TestFeatureFlags : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void todoFlag_data()
    {
        QTest::addColumn<QVariant>("stored"); // data or a dictionary; none: the key is absent
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no key") << QVariant() << false;
        QTest::newRow("empty object") << QVariant(QByteArray("{}")) << false;
        QTest::newRow("true") << QVariant(QByteArray(R"({"intention_list":"true"})")) << true;
        QTest::newRow("TRUE") << QVariant(QByteArray(R"({"intention_list":"TRUE"})")) << true;
        QTest::newRow("True") << QVariant(QByteArray(R"({"intention_list":"True"})")) << true;
        QTest::newRow("false") << QVariant(QByteArray(R"({"intention_list":"false"})")) << false;
        QTest::newRow("1") << QVariant(QByteArray(R"({"intention_list":"1"})")) << false;
        QTest::newRow("padded") << QVariant(QByteArray(R"({"intention_list":" true"})")) << false;
        QTest::newRow("true under another name")
            << QVariant(QByteArray(R"({"intention_lists":"true"})")) << false;
        // A bare JSON true is not text, so it does not count as the word "true" and the flag stays
        // off.
        QTest::newRow("a Boolean, unreadable") << QVariant(QByteArray(R"({"intention_list":true})")) << false;
        // The closing brace is missing, so the bytes do not parse and the answer falls back to
        // off.
        QTest::newRow("not JSON") << QVariant(QByteArray("{\"intention_list\":\"true\"")) << false;
        // Letter case is ignored for the value, while the padded row above shows that spaces are
        // not trimmed.
        QTest::newRow("other entries beside it")
            << QVariant(QByteArray(R"({"beta":"no","intention_list":"tRuE"})")) << true;
        // As another edition or a hand-edited settings file stores them: a dictionary, read as it is.
        QTest::newRow("a dictionary of texts")
            << QVariant(QVariantMap{{u"beta"_qs, u"no"_qs}, {u"intention_list"_qs, u"true"_qs}}) << true;
        QTest::newRow("a dictionary, flag off")
            << QVariant(QVariantMap{{u"intention_list"_qs, u"no"_qs}}) << false;
        // The number 2 beside a valid "true" spoils the whole dictionary: one entry that is not
        // text turns the flag off.
        QTest::newRow("a dictionary holding more than texts")
            << QVariant(QVariantMap{{u"intention_list"_qs, u"true"_qs}, {u"beta"_qs, 2}}) << false;
    }

    void todoFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        // The file name comes from the row's tag, "no key" becoming no_key.json, so that row
        // starts from a file into which no other row has written.
        const auto defaults = std::make_shared<UserDefaults>(
            m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".json"));
        // An invalid QVariant means that nothing is written, which leaves the key absent instead
        // of storing a null.
        if (stored.isValid())
            QVERIFY(defaults->set(FeatureFlagManager::storageKey, stored));
        const FeatureFlagManager manager(FeatureFlagManager::featureFlagRepository(defaults));
        QCOMPARE(manager.isTodoEnabled(), enabled);
    }

    // A save is seen by the next question, and the store keeps the text compact and its keys as written.
    void savedFlagCountsAtTheNextCall()
    {
        const auto defaults = std::make_shared<UserDefaults>(m_dir.filePath(u"saved.json"_qs));
        const auto repository = FeatureFlagManager::featureFlagRepository(defaults);
        const FeatureFlagManager manager(repository);
        // Asking before the save matters: the same manager must change its answer afterwards,
        // which it could not do had it kept the first one.
        QVERIFY(!manager.isTodoEnabled());
        QVERIFY(repository->save({{u"intention_list"_qs, u"true"_qs}, {u"Other Flag"_qs, u"x"_qs}}));
        QVERIFY(manager.isTodoEnabled());
        // Keys come out in sorted order, and an uppercase O sorts before a lowercase i, so "Other
        // Flag" leads although it was given second.
        QCOMPARE(defaults->dataForKey(FeatureFlagManager::storageKey),
                 std::optional(QByteArray(R"({"Other Flag":"x","intention_list":"true"})")));
    }

    void sharedRepositoryIsMadeOnce()
    {
        const auto first = FeatureFlagManager::featureFlagRepository();
        QCOMPARE(FeatureFlagManager::featureFlagRepository(), first);
        const auto other = FeatureFlagManager::featureFlagRepository(
            std::make_shared<UserDefaults>(m_dir.filePath(u"o.json"_qs)));
        FeatureFlagManager::setFeatureFlagRepository(other);
        QCOMPARE(FeatureFlagManager::featureFlagRepository(), other);
        // The replacement is visible to the whole process, so the first repository is put back for
        // whatever runs next.
        FeatureFlagManager::setFeatureFlagRepository(first);
    }

    void mockAnswersWhatItIsGiven()
    {
        MockFeatureFlagManager mock;
        QVERIFY(!mock.isTodoEnabled());
        mock.setTodoEnabled(true);
        QVERIFY(mock.isTodoEnabled());
    }

    void debugFlagsAreAllOn()
    {
        const DebugFlagManager::State& state = DebugFlagManager::shared().state();
        QCOMPARE(state.size(), 4);
        // The fallback is false, so a variant missing from the map fails just as one that is
        // switched off.
        for (DebugFlagVariant variant : enumAllCases<DebugFlagVariant>())
            QVERIFY2(state.value(variant, false), qPrintable(toString(variant)));
        QCOMPARE(&DebugFlagManager::shared(), &DebugFlagManager::shared());
    }
};

QTEST_GUILESS_MAIN(TestFeatureFlags)
#include "test_featureflags.moc"
