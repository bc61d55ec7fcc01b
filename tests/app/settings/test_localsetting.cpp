#include "app/settings/Defaults.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/LocalSetting.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/settings/SessionNotification.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

class TestLocalSetting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        Defaults::setStandard(
            std::make_shared<UserDefaults>(m_dir.path() + QStringLiteral("/standard.json")));
    }

    void builtInRecordAsJson()
    {
        JSONEncoder plain;
        const QJsonObject json = plain.encodeValue(LocalSetting()).value().toObject();
        QCOMPARE(json.size(), 16);
        QCOMPARE(json.value(QStringLiteral("showSuggestionVariant")).toString(), QStringLiteral("All"));
        QCOMPARE(float(json.value(QStringLiteral("sessionWhiteNoiseVolume")).toDouble()), 0.3f);
        QCOMPARE(json.value(QStringLiteral("whenMacGoesToSleepVariant")).toString(),
                 QStringLiteral("DoNothing"));
        QVERIFY(encoder()
                    .encodeValue(LocalSetting())
                    .value()
                    .toObject()
                    .contains(QStringLiteral("keep_window_floating_on_rest")));
    }

    void roundTrip()
    {
        LocalSetting changed;
        changed.breakWhiteNoiseVolume = 0.25f;
        changed.whenMacGoesToSleepVariant = WhenMacGoesToSleepVariant::AbandonSession;
        for (const LocalSetting& setting : {LocalSetting(), changed}) {
            const auto decoded = decoder().decode<LocalSetting>(toData(setting));
            QVERIFY(decoded);
            QVERIFY(*decoded == setting);
        }
    }

    void incompleteRecordFails_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is left out
        QTest::newRow("missing keepWindowFloatingOnRest")
            << "keep_window_floating_on_rest" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("unknown variant") << "show_suggestion_variant" << QJsonValue(QStringLiteral("all"));
        QTest::newRow("volume as text") << "session_white_noise_volume" << QJsonValue(QStringLiteral("0.3"));
    }

    void incompleteRecordFails()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QJsonObject json = encoder().encodeValue(LocalSetting()).value().toObject();
        if (value.isUndefined())
            json.remove(field);
        else
            json.insert(field, value);
        QVERIFY(!decoder().decodeValue<LocalSetting>(json));
    }

    void typedRepositoriesOnAnEmptyDomain()
    {
        QCOMPARE(DefaultsRepositories::showWindowOnTopWhenTimerEndsRepository()->get(), true);
        QCOMPARE(PreferenceReader(Defaults::standard(), SystemClock())
                     .boolPreference(PrefKey::showWindowOnTopWhenTimerEnds),
                 false);
        QCOMPARE(toString(DefaultsRepositories::showSuggestionVariantRepository()->get()),
                 QStringLiteral("All"));
        QCOMPARE(toString(DefaultsRepositories::whenMacGoesToSleepVariantRepository()->get()),
                 QStringLiteral("DoNothing"));
        QCOMPARE(DefaultsRepositories::minimizeWindowWhenSessionStartsRepository()->get(), false);
    }

    void typedRepositoriesStoreJson()
    {
        DefaultsRepositories::whenMacGoesToSleepVariantRepository()->save(
            WhenMacGoesToSleepVariant::FinishSession);
        QCOMPARE(Defaults::standard()->object(PrefKey::whenMacGoesToSleepVariant),
                 QVariant(QByteArray("\"FinishSession\"")));
        // A plain text written directly is no enumeration value for the repository.
        Defaults::standard()->setString(PrefKey::showSuggestionVariant, QStringLiteral("None"));
        QCOMPARE(toString(DefaultsRepositories::showSuggestionVariantRepository()->get()),
                 QStringLiteral("All"));
        DefaultsRepositories::minimizeWindowWhenSessionStartsRepository()->save(true);
        QVERIFY(Defaults::standard()->object(PrefKey::minimizeWindowAfterSessionStarts).typeId() ==
                QMetaType::QByteArray);
    }

    void onboarding()
    {
        const auto repository = DefaultsRepositories::onboardingRepository();
        QCOMPARE(repository->get(), false);
        repository->save(true);
        QCOMPARE(Defaults::standard()->object(QStringLiteral("onboarded")), QVariant(QByteArray("true")));
        Defaults::standard()->setBool(QStringLiteral("onboarded"), true);
        QCOMPARE(repository->get(), true);
        QCOMPARE(Defaults::parseData<bool>(QStringLiteral("onboarded")), std::nullopt);
    }

    void replacingARepository()
    {
        auto original = DefaultsRepositories::disableAnimationRepository();
        QCOMPARE(DefaultsRepositories::disableAnimationRepository(), original); // made once
        auto replacement = userDefaultsRepository(UserDefaultPrefKey::disableAnimation, true);
        DefaultsRepositories::setDisableAnimationRepository(replacement);
        QCOMPARE(DefaultsRepositories::disableAnimationRepository()->get(), true);
        DefaultsRepositories::setDisableAnimationRepository(original);
    }

    void busDeliversByName()
    {
        auto& bus = SessionNotification::shared();
        QSignalSpy focus(&bus, &SessionNotification::onScreenFocus);
        QSignalSpy day(&bus, &SessionNotification::onDayChange);
        QSignalSpy tick(&bus, &SessionNotification::onTimerTick);
        QSignalSpy all(&bus, &SessionNotification::posted);
        bus.post(SessionNotificationName::OnScreenFocus);
        bus.post(SessionNotificationName::OnDayChange, QStringLiteral("carried"));
        QCOMPARE(focus.size(), 1);
        QVERIFY(!focus.first().first().value<QVariant>().isValid());
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.first().first().value<QVariant>(), QVariant(QStringLiteral("carried")));
        QCOMPARE(tick.size(), 0);
        QCOMPARE(all.size(), 2);
        QCOMPARE(toString(SessionNotificationName::OnDayChange), QStringLiteral("OnDayChange"));
    }
};

QTEST_GUILESS_MAIN(TestLocalSetting)
#include "test_localsetting.moc"
