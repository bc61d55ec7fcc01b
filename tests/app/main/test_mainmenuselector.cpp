/*
 * Covers the value that names a destination of the main menu, where settings may carry a page and
 * analytics a period. It is read from free text, written back as text, and asked for its id,
 * label, icon and short code. Reading never fails: text that can't be understood ends at a
 * default. Writing loses some of the payload, so a value read back need not equal the one written.
 * The last tests cover equality, hashing and the lists of destinations, one of which is shared,
 * changeable state.
 */
#include "app/main/types/MainMenuSelector.h"

#include <QSet>
#include <QtTest>

using namespace kairu;

// Needed for the table columns that hold these values. It must stand outside any namespace; the
// alias M below names the same type, so it is covered too.
Q_DECLARE_METATYPE(kairu::MainMenuSelector)

namespace {

using M = MainMenuSelector;

// Text for failure messages. rawValue() leaves out the analytics period, so two unequal values
// could print alike; the period is added in brackets when there is one.
QString describe(const M& m)
{
    QString text = m.rawValue();
    if (m.analyticsDateRange())
        text += QStringLiteral(" [") + m.analyticsDateRange()->rawValue() + QLatin1Char(']');
    return text;
}

} // namespace

class TestMainMenuSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Plain names must match whole and in the same case, or the result is Main. Settings and
    // Analytics are looser: the word is recognised with more text around it, and the pieces after
    // the colon choose the page or period. A piece that is missing or unknown gives General or
    // daily.
    void parsesAnyText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<M>("expected");
        QTest::newRow("Main") << "Main" << M::Main();
        QTest::newRow("lower case falls back") << "main" << M::Main();
        QTest::newRow("empty falls back") << "" << M::Main();
        QTest::newRow("unknown falls back") << "Timeline" << M::Main();
        QTest::newRow("Tutorial") << "Tutorial" << M::Tutorial();
        QTest::newRow("Calendar") << "Calendar" << M::Calendar();
        QTest::newRow("Scratchpad") << "Scratchpad" << M::Scratchpad();
        QTest::newRow("Account") << "Account" << M::Account();
        QTest::newRow("More") << "More" << M::More();
        QTest::newRow("exact match only") << " More" << M::Main();
        QTest::newRow("Settings bare") << "Settings" << M::Settings(PreferenceMenu::General);
        QTest::newRow("Settings colon") << "Settings:" << M::Settings(PreferenceMenu::General);
        QTest::newRow("Settings page") << "Settings:Window" << M::Settings(PreferenceMenu::Window);
        QTest::newRow("Settings unknown page") << "Settings:Nope" << M::Settings(PreferenceMenu::General);
        // The word need not open the text: what stands before it is ignored, and the piece after
        // the colon still picks the page.
        QTest::newRow("Settings inside a route")
            << "open/Settings:Calendar" << M::Settings(PreferenceMenu::Calendar);
        // Both words occur, and Settings is taken first. "Analytics" is then read as a page name,
        // which is unknown, so the page is General.
        QTest::newRow("Settings wins over Analytics")
            << "Settings:Analytics" << M::Settings(PreferenceMenu::General);
        QTest::newRow("Analytics bare") << "Analytics" << M::Analytics(AnalyticsDateRange::daily());
        QTest::newRow("Analytics month") << "Analytics:Month" << M::Analytics(AnalyticsDateRange::monthly());
        // The double colon leaves an empty piece between the words. Were it kept, it would be
        // taken for the period and the result would be daily.
        QTest::newRow("empty pieces dropped")
            << "Analytics::Week" << M::Analytics(AnalyticsDateRange::weekly());
        QTest::newRow("Analytics custom")
            << "Analytics:Custom:14" << M::Analytics(AnalyticsDateRange::custom(14));
        // The count is read with its sign and is not limited to positive numbers.
        QTest::newRow("Analytics signed custom")
            << "Analytics:Custom:-3" << M::Analytics(AnalyticsDateRange::custom(-3));
        // Custom needs a count; without one the whole period falls back to daily instead of
        // becoming a custom period of some default length.
        QTest::newRow("Analytics custom without a count")
            << "Analytics:Custom:" << M::Analytics(AnalyticsDateRange::daily());
        QTest::newRow("Analytics unknown kind")
            << "Analytics:Year" << M::Analytics(AnalyticsDateRange::daily());
    }

    void parsesAnyText()
    {
        QFETCH(QString, raw);
        QFETCH(M, expected);
        const M parsed = M::fromRawValue(raw);
        QVERIFY2(parsed == expected, qPrintable(describe(parsed)));
    }

    // Written and read back: a page survives, a missing page becomes General, a period kind is lost.
    void roundTrips_data()
    {
        QTest::addColumn<M>("value");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<M>("readBack");
        // These destinations carry no payload, so reading back gives the same value. The expected
        // text comes from the value itself, which leaves the reading as the real check in these
        // rows.
        for (const M& m : {M::Tutorial(), M::Main(), M::Calendar(), M::Scratchpad(), M::Account(), M::More()})
            QTest::newRow(qPrintable(m.rawValue())) << m << m.rawValue() << m;
        QTest::newRow("settings page") << M::Settings(PreferenceMenu::Profile) << "Settings:Profile"
                                       << M::Settings(PreferenceMenu::Profile);
        // The colon is written even without a page, and "Settings:" is then read as General. The
        // value read back is therefore not equal to the one written.
        QTest::newRow("settings no page")
            << M::Settings() << "Settings:" << M::Settings(PreferenceMenu::General);
        // Only the word is written, so weekly comes back as daily. Code that has to keep the
        // period must store it apart from this text.
        QTest::newRow("analytics weekly") << M::Analytics(AnalyticsDateRange::weekly()) << "Analytics"
                                          << M::Analytics(AnalyticsDateRange::daily());
        QTest::newRow("analytics none")
            << M::Analytics() << "Analytics" << M::Analytics(AnalyticsDateRange::daily());
    }

    void roundTrips()
    {
        QFETCH(M, value);
        QFETCH(QString, raw);
        QFETCH(M, readBack);
        QCOMPARE(value.rawValue(), raw);
        QVERIFY(M::fromRawValue(raw) == readBack);
    }

    // The id and the label are the same text except for settings, where the id also carries the
    // page. The analytics id does not show the period.
    void textsPerCase_data()
    {
        QTest::addColumn<M>("value");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shortCode");
        QTest::newRow("Tutorial") << M::Tutorial() << "$tutorial"
                                  << "$tutorial"
                                  << "book-open"
                                  << "TUT";
        QTest::newRow("Analytics") << M::Analytics(AnalyticsDateRange::weekly()) << "$report"
                                   << "$report"
                                   << "bar-chart-2"
                                   << "LOG";
        QTest::newRow("Main") << M::Main() << "$session"
                              << "$session"
                              << "clock"
                              << "MAIN";
        QTest::newRow("Calendar") << M::Calendar() << "$calendar"
                                  << "$calendar"
                                  << "calendar"
                                  << "CAL";
        // The page is added to the id alone, so two settings pages have different ids but share
        // label, icon and short code.
        QTest::newRow("Settings page") << M::Settings(PreferenceMenu::Calendar) << "$preferences:Calendar"
                                       << "$preferences"
                                       << "settings"
                                       << "STG";
        // Without a page the id still ends in the colon, just as the raw text does.
        QTest::newRow("Settings no page") << M::Settings() << "$preferences:"
                                          << "$preferences"
                                          << "settings"
                                          << "STG";
        QTest::newRow("Scratchpad") << M::Scratchpad() << "$notes"
                                    << "$notes"
                                    << "edit"
                                    << "NOTE";
        QTest::newRow("Account") << M::Account() << "$account"
                                 << "$account"
                                 << "user"
                                 << "ACC";
        QTest::newRow("More") << M::More() << "$more"
                              << "$more"
                              << "more-horizontal"
                              << "Mr";
    }

    void textsPerCase()
    {
        QFETCH(M, value);
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QString, shortCode);
        QCOMPARE(value.id(), id);
        QCOMPARE(value.label(), label);
        QCOMPARE(value.iconName(), icon);
        QCOMPARE(value.shortString(), shortCode);
        // Checked on each row, so isSettings() must be true with and without a page and false for
        // the other kinds.
        QCOMPARE(value.isSettings(), value.kind() == M::Kind::Settings);
    }

    // Equality sees the payload, the short code does not; equal values hash alike.
    void equalityAndHashFollowThePayload()
    {
        // No page and General are different values, although the text of the first is read back as
        // the second.
        QVERIFY(!(M::Settings() == M::Settings(PreferenceMenu::General)));
        QCOMPARE(M::Settings().shortString(), M::Settings(PreferenceMenu::General).shortString());
        QVERIFY(M::Settings().isSettings());
        QVERIFY(!(M::Analytics(AnalyticsDateRange::weekly()) == M::Analytics(AnalyticsDateRange::daily())));
        // Likewise, a missing period is not the daily one, even though reading falls back to
        // daily.
        QVERIFY(!(M::Analytics() == M::Analytics(AnalyticsDateRange::daily())));
        QVERIFY(M::Analytics(AnalyticsDateRange::custom(7)) == M::Analytics(AnalyticsDateRange::custom(7)));
        QVERIFY(
            !(M::Analytics(AnalyticsDateRange::custom(7)) == M::Analytics(AnalyticsDateRange::custom(8))));

        // Nine values, of which only the two custom periods of 7 are equal. The pairs that differ
        // merely by a missing payload must stay apart.
        const QList<M> values{M::Main(),
                              M::Settings(),
                              M::Settings(PreferenceMenu::General),
                              M::Settings(PreferenceMenu::Window),
                              M::Analytics(),
                              M::Analytics(AnalyticsDateRange::daily()),
                              M::Analytics(AnalyticsDateRange::custom(7)),
                              M::Analytics(AnalyticsDateRange::custom(7)),
                              M::More()};
        // The set merges two entries only if they hash alike and compare equal, so a size of 8
        // shows that both hold for the pair and that nothing else was merged.
        const QSet<M> set(values.cbegin(), values.cend());
        QCOMPARE(set.size(), values.size() - 1);
        // Hashes are comparable only under the same seed, so both calls pass 3.
        QCOMPARE(qHash(M::Analytics(AnalyticsDateRange::custom(7)), 3),
                 qHash(M::Analytics(AnalyticsDateRange::custom(7)), 3));
    }

    // The lists are compared in order as well as content. In the full list settings comes with the
    // General page while analytics has no period, which matters because equality sees the payload.
    void listsOfDestinations()
    {
        QCOMPARE(M::allCases(),
                 (QList<M>{M::Tutorial(), M::Analytics(), M::Main(), M::Calendar(),
                           M::Settings(PreferenceMenu::General), M::Scratchpad(), M::Account(), M::More()}));
        QCOMPARE(M::main(), QList<M>{M::Main()});
        QCOMPARE(M::doublePaneMain(), QList<M>{M::Main()});
        // The menu for working time adds the scratchpad; the one for rest offers Main alone.
        QCOMPARE(M::workingMenu(), (QList<M>{M::Main(), M::Scratchpad()}));
        QCOMPARE(M::restMenu(), QList<M>{M::Main()});
    }

    // The list of every destination is a variable: a change stays for later readers.
    void allCasesIsAssignable()
    {
        // A copy, not a reference: QList shares its data until one side changes, so removing from
        // the original leaves this one whole for the restore below.
        const QList<M> before = M::allCases();
        M::allCases().removeLast();
        // Asks for the list again, which shows that the removal reached the stored list and not a
        // temporary one.
        QCOMPARE(M::allCases().size(), before.size() - 1);
        // The list lives on after this test, so it is put back for whatever reads it next in the
        // same process.
        M::allCases() = before;
        QCOMPARE(M::allCases(), before);
    }
};

QTEST_GUILESS_MAIN(TestMainMenuSelector)
#include "test_mainmenuselector.moc"
