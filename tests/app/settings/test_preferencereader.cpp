#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

class TestPreferenceReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<UserDefaults> m_defaults;
    ManualClock m_clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};

    PreferenceReader reader() const { return PreferenceReader(m_defaults, m_clock); }

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_shared<UserDefaults>(m_dir.path() + u'/' +
                                                    QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
                                                    QString::fromLatin1(QTest::currentDataTag()) + u".json");
    }

    void bools_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        const QString category = PrefKey::showCategoryOnMenuBar;
        const QString dock = PrefKey::showIconOnDock;
        QTest::newRow("strict, missing, true when missing") << category << QVariant() << true;
        QTest::newRow("strict, text false") << category << QVariant(QStringLiteral("false")) << true;
        QTest::newRow("strict, number 0") << category << QVariant(0) << true;
        QTest::newRow("strict, Bool false") << category << QVariant(false) << false;
        QTest::newRow("strict, missing, false when missing")
            << QString(PrefKey::showTaskOnMenuBar) << QVariant() << false;
        QTest::newRow("strict literal key")
            << QStringLiteral("automaticallyFocusOnIntentionFieldWhenChoosingCategory")
            << QVariant(QStringLiteral("no")) << true;
        QTest::newRow("converting, missing") << dock << QVariant() << false;
        QTest::newRow("converting, text true") << dock << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("converting, number 1") << dock << QVariant(1) << true;
        QTest::newRow("converting, Bool true") << dock << QVariant(true) << true;
        QTest::newRow("converting, text false") << dock << QVariant(QStringLiteral("false")) << false;
    }

    void bools()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        m_defaults->set(key, stored);
        QCOMPARE(reader().boolPreference(key), expected);
    }

    void calendarDuration_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << QVariant() << 5;
        QTest::newRow("0") << QVariant(0) << 5;
        QTest::newRow("3") << QVariant(3) << 5;
        QTest::newRow("5") << QVariant(5) << 5;
        QTest::newRow("6") << QVariant(6) << 6;
        QTest::newRow("90") << QVariant(90) << 90;
        QTest::newRow("negative") << QVariant(-30) << 5;
        QTest::newRow("text 45") << QVariant(QStringLiteral("45")) << 45;
        QTest::newRow("beyond int") << QVariant(qint64(1) << 40) << 5;
    }

    void calendarDuration()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        m_defaults->set(PrefKey::defaultCalendarDurationMinute, stored);
        QCOMPARE(reader().defaultCalendarDurationMinute(), expected);
    }

    void variants_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ShowSuggestionVariant>("suggestion");
        QTest::addColumn<WhenMacGoesToSleepVariant>("sleep");
        QTest::newRow("missing") << QVariant() << ShowSuggestionVariant::All
                                 << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("None") << QVariant(QStringLiteral("None")) << ShowSuggestionVariant::None
                              << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("none in lower case") << QVariant(QStringLiteral("none")) << ShowSuggestionVariant::All
                                            << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("empty") << QVariant(QString()) << ShowSuggestionVariant::All
                               << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("number") << QVariant(2) << ShowSuggestionVariant::All
                                << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("ActiveProject")
            << QVariant(QStringLiteral("ActiveProject")) << ShowSuggestionVariant::ActiveProject
            << WhenMacGoesToSleepVariant::DoNothing;
        QTest::newRow("FinishSession")
            << QVariant(QStringLiteral("FinishSession")) << ShowSuggestionVariant::All
            << WhenMacGoesToSleepVariant::FinishSession;
    }

    void variants()
    {
        QFETCH(QVariant, stored);
        QFETCH(ShowSuggestionVariant, suggestion);
        QFETCH(WhenMacGoesToSleepVariant, sleep);
        m_defaults->set(PrefKey::showSuggestionVariant, stored);
        m_defaults->set(PrefKey::whenMacGoesToSleepVariant, stored);
        QCOMPARE(toString(reader().variant<ShowSuggestionVariant>(PrefKey::showSuggestionVariant)),
                 toString(suggestion));
        QCOMPARE(toString(reader().variant<WhenMacGoesToSleepVariant>(PrefKey::whenMacGoesToSleepVariant)),
                 toString(sleep));
    }

    void theme_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<KairuTheme>("expected");
        QTest::newRow("missing") << QVariant() << KairuTheme::system;
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << KairuTheme::dark;
        QTest::newRow("display text Light") << QVariant(QStringLiteral("Light")) << KairuTheme::system;
        QTest::newRow("Bool") << QVariant(true) << KairuTheme::system;
    }

    void theme()
    {
        QFETCH(QVariant, stored);
        QFETCH(KairuTheme, expected);
        m_defaults->set(PrefKey::preferredTheme, stored);
        QCOMPARE(toString(reader().preferredTheme()), toString(expected));
    }

    void dates()
    {
        QCOMPARE(reader().lastOpenTimestamp(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        QCOMPARE(reader().lastLongBreakDate(), m_clock.now().addSecs(-28'800));
        m_defaults->setString(QStringLiteral("lastLongBreakDate"), QStringLiteral("2024-01-01T00:00:00Z"));
        QCOMPARE(reader().lastLongBreakDate(), m_clock.now().addSecs(-28'800)); // a text is no date
        const QDateTime stored = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
        m_defaults->setDate(QStringLiteral("lastLongBreakDate"), stored);
        QCOMPARE(reader().lastLongBreakDate(), stored);
        m_defaults->setDouble(PrefKey::lastOpenTimestamp, 1e300);
        QCOMPARE(reader().lastOpenTimestamp(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        m_defaults->setInteger(PrefKey::lastOpenTimestamp, 86'400);
        QCOMPARE(reader().lastOpenTimestamp(), QDateTime::fromSecsSinceEpoch(86'400, Qt::UTC));
    }

    void textsAndCollections()
    {
        QCOMPARE(reader().defaultCalendarIdentifier(), std::nullopt);
        QCOMPARE(reader().analyticsSelectedIndex(), QStringLiteral("Calendar"));
        m_defaults->setString(PrefKey::defaultCalendarIdentifier, QStringLiteral("work"));
        QCOMPARE(reader().defaultCalendarIdentifier(), std::optional(QStringLiteral("work")));

        using Flags = QMap<QString, bool>;
        QVERIFY(reader().jsonCollection<Flags>(PrefKey::tutorialState2).isEmpty());
        m_defaults->setData(PrefKey::tutorialState2, R"({"start_timer": true})");
        QCOMPARE(reader().jsonCollection<Flags>(PrefKey::tutorialState2),
                 (Flags{{QStringLiteral("start_timer"), true}}));
        m_defaults->setData(PrefKey::shownCalendarIdentifiers, R"({"a": "yes"})");
        QVERIFY(reader().jsonCollection<Flags>(PrefKey::shownCalendarIdentifiers).isEmpty());
    }

    // Bool entries are kept one by one; anything else in the map, or a map that is no object, is dropped.
    void boolMap_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QMap<QString, bool>>("expected");
        QTest::newRow("all Bool") << QByteArray(R"({"a": true, "b": false})")
                                  << QMap<QString, bool>{{"a", true}, {"b", false}};
        QTest::newRow("one text, one number, one null")
            << QByteArray(R"({"a": true, "b": "yes", "c": 1, "d": null})")
            << QMap<QString, bool>{{"a", true}};
        QTest::newRow("a list") << QByteArray(R"([true])") << QMap<QString, bool>{};
        QTest::newRow("not JSON") << QByteArray("{a:") << QMap<QString, bool>{};
    }

    void boolMap()
    {
        QFETCH(QByteArray, stored);
        m_defaults->setData(PrefKey::shownCalendarIdentifiers, stored);
        QTEST(reader().boolMap(PrefKey::shownCalendarIdentifiers), "expected");
        m_defaults->setString(PrefKey::shownCalendarIdentifiers, QStringLiteral("{}"));
        QVERIFY(reader().boolMap(PrefKey::shownCalendarIdentifiers).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPreferenceReader)
#include "test_preferencereader.moc"
