#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/DefaultPreferences.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

namespace {
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC);
}

class TestFirstRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<UserDefaults> m_defaults;
    ManualClock m_clock{kNow};
    std::shared_ptr<UserDefaults> m_reset; // one reset, read back by every row

private Q_SLOTS:
    void initTestCase()
    {
        m_reset = std::make_shared<UserDefaults>(m_dir.path() + QStringLiteral("/reset.json"));
        m_reset->setData(QStringLiteral("user"), "{\"id\":\"u1\"}");
        m_reset->setString(PrefKey::accessToken, QStringLiteral("left by an older build"));
        DefaultPreferences::resetUserPreferences(*m_reset, m_clock, QStringLiteral("42"));
    }

    void init()
    {
        m_defaults = std::make_shared<UserDefaults>(m_dir.path() + u'/' +
                                                    QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
                                                    QString::fromLatin1(QTest::currentDataTag()) + u".json");
    }

    void resetWritesExactValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected"); // typed as stored; invalid means absent
        const auto row = [](QLatin1StringView key, QVariant value) {
            QTest::newRow(key.data()) << QString(key) << value;
        };
        row(PrefKey::initialized, false);
        row(PrefKey::firstOpen, kNow);
        row(PrefKey::dailyStreakTarget, qint64(8));
        row(PrefKey::showReflectionOnTaskEnd, true);
        row(PrefKey::showTaskOnMenuBar, true);
        row(PrefKey::showTotalFocusTimeTodayOnMenubar, true);
        row(PrefKey::showDurationOnMenuBar, true);
        row(PrefKey::enableWebsiteBlocker, false);
        row(PrefKey::actorId, QString());
        row(PrefKey::lastSyncId, QString());
        row(PrefKey::user, QVariant());
        row(PrefKey::preferredTheme, QStringLiteral("system"));
        row(PrefKey::analyticsSelectedIndex, qint64(0));
        row(PrefKey::sessionEndVolume, 0.5);
        row(PrefKey::breakEndVolume, 0.5);
        row(PrefKey::sessionWhiteNoiseVolume, 0.1);
        row(PrefKey::breakWhiteNoiseVolume, 0.3);
        row(PrefKey::lastVersion, QStringLiteral("42"));
        row(PrefKey::snapTimerMinuteOnDragChange, qint64(5));
        row(PrefKey::autoStartFocusOnDragEnd, false);
        row(PrefKey::keepWindowFloating, false);
        row(PrefKey::keepWindowFloatingOnRest, true);
        row(PrefKey::lastOpenTimestamp, 1'700'000'000.25);
        row(PrefKey::showIconOnDock, true);
        row(PrefKey::websiteBlockerType, QStringLiteral("DenyList"));
        row(PrefKey::showWindowOnTopWhenTimerEnds, true);
        row(PrefKey::playBackgroundNoiseOnSession, true);
        row(PrefKey::accessToken, QVariant());
        row(PrefKey::refreshToken, QVariant());
        row(PrefKey::apiVersion, qint64(1));
        row(PrefKey::doublePaneMode, true);
        row(PrefKey::syncSessionEventOnUserCalendar, false);
        row(PrefKey::showUserCalendar, false);
        row(PrefKey::breatheCount, qint64(1));
        row(PrefKey::disableAnimation, false);
        row(PrefKey::defaultCalendarDurationMinute, qint64(30));
        row(PrefKey::enableWindowTracker, false);
        row(PrefKey::windowTrackers, QString());
        row(PrefKey::showCategoryOnMenuBar, QVariant()); // untouched
    }

    void resetWritesExactValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        const QVariant stored = UserDefaults(m_reset->filePath()).object(key);
        QCOMPARE(stored.typeId(), expected.typeId());
        QCOMPARE(stored, expected);
    }

    void resetWritesNothingElse() { QCOMPARE(m_reset->dictionaryRepresentation().size(), 36); }

    void resetSavesWeekdayReminderAtTen()
    {
        const auto reminders = parseDefaultsData<QList<DailyReminder>>(*m_reset, PrefKey::dailyReminders);
        QVERIFY(reminders);
        QCOMPARE(reminders->size(), 1);
        QCOMPARE(toJSON(reminders->first()), toJSON(DailyReminderRepository::defaultReminders(m_clock).first()));
    }

    void firstStartUpRunsResetOnce()
    {
        int launches = 0;
        DefaultPreferences::maybeInitializeDefaultPreferences(*m_defaults, m_clock, QStringLiteral("1"),
                                                              [&] { ++launches; });
        QCOMPARE(launches, 1);
        QCOMPARE(m_defaults->object(PrefKey::initialized), QVariant(true));
        m_defaults->setInteger(PrefKey::dailyStreakTarget, 3);
        DefaultPreferences::maybeInitializeDefaultPreferences(*m_defaults, m_clock, QStringLiteral("1"),
                                                              [&] { ++launches; });
        QCOMPARE(launches, 1);
        QCOMPARE(m_defaults->integerForKey(PrefKey::dailyStreakTarget),
                 3); // a second start keeps the user's value
    }

    void freshDomainAfterFirstStartUp()
    {
        DefaultPreferences::maybeInitializeDefaultPreferences(*m_defaults, m_clock, QStringLiteral("1"));
        const PreferenceReader reader(m_defaults, m_clock);
        QVERIFY(m_defaults->boolForKey(PrefKey::initialized));
        QCOMPARE(m_defaults->integerForKey(PrefKey::dailyStreakTarget), 8);
        QCOMPARE(reader.defaultCalendarDurationMinute(), 30);
        QCOMPARE(toString(reader.preferredTheme()), QStringLiteral("system"));
        QCOMPARE(m_defaults->stringForKey(PrefKey::websiteBlockerType),
                 std::optional(QStringLiteral("DenyList")));
        QVERIFY(!m_defaults->object(PrefKey::showCategoryOnMenuBar).isValid());
        QVERIFY(reader.boolPreference(PrefKey::showCategoryOnMenuBar));
        QCOMPARE(reader.analyticsSelectedIndex(), QStringLiteral("0")); // the integer reads as its digits
        QCOMPARE(reader.lastOpenTimestamp(), kNow);
        QVERIFY(reader.jsonCollection<QList<QString>>(PrefKey::windowTrackers).isEmpty());
        QCOMPARE(UserDefaultsRepository<float>(PrefKey::sessionWhiteNoiseVolume, 0.3f, m_defaults).get(),
                 0.1f);
        QCOMPARE(UserDefaultsRepository<QString>(PrefKey::actorId, QStringLiteral("x"), m_defaults).get(),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_firstrun.moc"
