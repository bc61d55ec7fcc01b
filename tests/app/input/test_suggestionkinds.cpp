/*
 * Checks the value types behind the suggestion rows and the input intents, and the styling presets
 * of the input field. Durations are tested for their length in seconds, their displayed text and
 * their behaviour at numeric edges such as -0.0, NaN and infinity. Equality is tested for
 * durations, category rows and intents; the first two also pass through qHash() and QSet in one
 * shared template. The translations are installed before any of these tests run.
 */
#include "app/input/InputIntent.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/model/Localization.h"

#include <QSet>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace kairu;

namespace {

using Duration = DurationSuggestionBoxVariant;
using Row = ProjectSuggestionBoxVariant;

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to everything, itself included, so an equality row that holds it has to
// expect false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal values hash alike, and a set keeps one of them.
template <typename T> void equalityAndHash()
{
    // QFETCH looks up the row being run, so it works in a free function too. The calling slot's
    // data needs columns a and b of exactly type T, and equal as bool.
    QFETCH(T, a);
    QFETCH(T, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Hashes are compared only for equal values, since unequal ones may collide. Both sides use
    // the same seed because the hash depends on it.
    if (equal)
        QCOMPARE(qHash(a, 7), qHash(b, 7));
    // Equal values with different hashes could end up as two entries, so a size of 1 tests == and
    // qHash() together.
    QCOMPARE(QSet<T>({a, b}).size(), equal ? 1 : 2);
}

// Builds a new value on each call, so a test can change one copy and compare it with an untouched
// one.
Project work()
{
    return Project{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::two};
}

} // namespace

class TestSuggestionKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots and runs none of them if it fails.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    void totalSecond_data()
    {
        QTest::addColumn<Duration>("duration");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("isSession");
        QTest::newRow("25 min session") << Duration::SessionMinute(25) << 1500.0 << true;
        QTest::newRow("2 h session") << Duration::SessionHour(2) << 7200.0 << true;
        QTest::newRow("1.5 h session") << Duration::SessionHour(1.5) << 5400.0 << true;
        // An hour counts 3600 seconds and a minute 60: 0.25 h gives 900, and 0.5 min in the next
        // row gives 30.
        QTest::newRow("quarter-hour break") << Duration::BreakHour(0.25) << 900.0 << false;
        QTest::newRow("half-minute break") << Duration::BreakMinute(0.5) << 30.0 << false;
        QTest::newRow("infinite break") << Duration::BreakMinute(kInf) << kInf << false;
    }

    void totalSecond()
    {
        QFETCH(Duration, duration);
        QFETCH(double, expected);
        QFETCH(bool, isSession);
        // For doubles QCOMPARE is fuzzy on finite values and takes infinities of the same sign as
        // equal, which the infinite row needs.
        QCOMPARE(duration.totalSecond(), expected);
        QCOMPARE(duration.isSession(), isSession);
    }

    void displayedString_data()
    {
        QTest::addColumn<Duration>("duration");
        QTest::addColumn<QString>("expected");
        // Whole numbers within the signed 64-bit range appear as integers; other values take the
        // shortest decimal text that still identifies the double.
        QTest::newRow("whole minutes") << Duration::SessionMinute(25) << u"25m Session"_qs;
        QTest::newRow("whole hours, never 2.0") << Duration::SessionHour(2) << u"2h Session"_qs;
        QTest::newRow("fraction") << Duration::BreakMinute(7.5) << u"7.5m Break"_qs;
        QTest::newRow("hour fraction") << Duration::BreakHour(1.5) << u"1.5h Break"_qs;
        // The sum 0.1 + 0.2 is not the double nearest to 0.3, so it takes 17 significant digits to
        // tell the two apart.
        QTest::newRow("shortest text")
            << Duration::SessionMinute(0.1 + 0.2) << u"0.30000000000000004m Session"_qs;
        // Minus zero is a whole number, and an integer has no negative zero, so the sign
        // disappears.
        QTest::newRow("minus zero") << Duration::BreakMinute(-0.0) << u"0m Break"_qs;
        QTest::newRow("negative") << Duration::BreakMinute(-3) << u"-3m Break"_qs;
        // This is -2^63, exactly representable as a double and the lowest signed 64-bit value, so
        // it still prints as an integer.
        QTest::newRow("smallest 64-bit")
            << Duration::SessionMinute(-9223372036854775808.0) << u"-9223372036854775808m Session"_qs;
        // 2^63 is one above the highest signed 64-bit value. Converting it to such an integer
        // would be undefined in C++, so it has to take the floating-point form.
        QTest::newRow("just past 64 bits")
            << Duration::SessionMinute(9223372036854775808.0) << u"9.223372036854776e+18m Session"_qs;
        QTest::newRow("far past 64 bits") << Duration::BreakMinute(1e20) << u"1e+20m Break"_qs;
        QTest::newRow("tiny") << Duration::BreakMinute(1e-7) << u"1e-07m Break"_qs;
        QTest::newRow("infinity") << Duration::SessionHour(kInf) << u"infh Session"_qs;
        QTest::newRow("NaN") << Duration::BreakHour(kNaN) << u"nanh Break"_qs;
    }

    void displayedString()
    {
        QFETCH(Duration, duration);
        QFETCH(QString, expected);
        QCOMPARE(duration.displayedString(), expected);
    }

    void durationEquality_data()
    {
        QTest::addColumn<Duration>("a");
        QTest::addColumn<Duration>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << Duration::SessionMinute(5) << Duration::SessionMinute(5) << true;
        QTest::newRow("session and break") << Duration::SessionMinute(5) << Duration::BreakMinute(5) << false;
        QTest::newRow("minutes and hours") << Duration::SessionMinute(5) << Duration::SessionHour(5) << false;
        // The two zeros differ in their bits but compare equal, so a hash taken over the raw bytes
        // would break the check.
        QTest::newRow("zero and minus zero")
            << Duration::SessionMinute(0) << Duration::SessionMinute(-0.0) << true;
        // Neither NaN equals the other, so the set keeps both and its size is 2.
        QTest::newRow("NaN and itself") << Duration::BreakHour(kNaN) << Duration::BreakHour(kNaN) << false;
        QTest::newRow("infinities") << Duration::BreakHour(kInf) << Duration::BreakHour(kInf) << true;
    }

    void durationEquality() { equalityAndHash<Duration>(); }

    void projectRowEquality_data()
    {
        // Each changed copy keeps the id and differs from work() in one field, so these rows show
        // that equality covers title and colour and not just the id.
        Project renamed = work();
        renamed.title = u"Job"_qs;
        Project recoloured = work();
        recoloured.hexColor = ColorHash::three;
        QTest::addColumn<Row>("a");
        QTest::addColumn<Row>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same category")
            << Row(Row::ExistingProject{work()}) << Row(Row::ExistingProject{work()}) << true;
        QTest::newRow("renamed") << Row(Row::ExistingProject{work()}) << Row(Row::ExistingProject{renamed})
                                 << false;
        QTest::newRow("recoloured") << Row(Row::ExistingProject{work()})
                                    << Row(Row::ExistingProject{recoloured}) << false;
        QTest::newRow("same query") << Row(Row::AddNewProject{u"Reading"_qs})
                                    << Row(Row::AddNewProject{u"Reading"_qs}) << true;
        QTest::newRow("query case counts")
            << Row(Row::AddNewProject{u"Reading"_qs}) << Row(Row::AddNewProject{u"reading"_qs}) << false;
        // The kind of row counts, even when the query is the same text as the category's title.
        QTest::newRow("category and its title")
            << Row(Row::ExistingProject{work()}) << Row(Row::AddNewProject{u"Work"_qs}) << false;
    }

    void projectRowEquality() { equalityAndHash<Row>(); }

    void intentEquality_data()
    {
        QTest::addColumn<InputIntent>("a");
        QTest::addColumn<InputIntent>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("history") << InputIntent(InputIntent::History{}) << InputIntent(InputIntent::History{})
                                 << true;
        // Neither side holds any rows, so only the kind of intent tells them apart.
        QTest::newRow("empty duration and empty category lists")
            << InputIntent(InputIntent::Duration{}) << InputIntent(InputIntent::Project{}) << false;
        QTest::newRow("equal durations")
            << InputIntent(InputIntent::Duration{{Duration::SessionMinute(5), Duration::BreakMinute(5)}})
            << InputIntent(InputIntent::Duration{{Duration::SessionMinute(5), Duration::BreakMinute(5)}})
            << true;
        QTest::newRow("order counts")
            << InputIntent(InputIntent::Duration{{Duration::SessionMinute(5), Duration::BreakMinute(5)}})
            << InputIntent(InputIntent::Duration{{Duration::BreakMinute(5), Duration::SessionMinute(5)}})
            << false;
        QTest::newRow("length counts") << InputIntent(InputIntent::Duration{{Duration::SessionMinute(5)}})
                                       << InputIntent(InputIntent::Duration{}) << false;
        // One unequal element makes the lists unequal, so an intent with a NaN row differs even
        // from one built in the same way.
        QTest::newRow("a NaN row") << InputIntent(InputIntent::Duration{{Duration::SessionMinute(kNaN)}})
                                   << InputIntent(InputIntent::Duration{{Duration::SessionMinute(kNaN)}})
                                   << false;
        QTest::newRow("equal category rows")
            << InputIntent(InputIntent::Project{{Row::ExistingProject{work()}, Row::AddNewProject{u"w"_qs}}})
            << InputIntent(InputIntent::Project{{Row::ExistingProject{work()}, Row::AddNewProject{u"w"_qs}}})
            << true;
    }

    void intentEquality()
    {
        QFETCH(InputIntent, a);
        QFETCH(InputIntent, b);
        QFETCH(bool, equal);
        // Only == is tested for intents, without hashing, so this does not go through
        // equalityAndHash().
        QCOMPARE(a == b, equal);
    }

    void stylingPresets()
    {
        QCOMPARE(TypeaheadInputStyling(), TypeaheadInputStyling::base());
        const TypeaheadInputStyling base = TypeaheadInputStyling::base();
        QCOMPARE(base.paddingHorizontal, 12.0);
        QCOMPARE(base.paddingVertical, 8.0);
        QCOMPARE(base.backgroundColor, DSBackground());
        QCOMPARE(base.borderColor, DSInput());
        QCOMPARE(base.maxWidth, 320.0);
        QCOMPARE(base.cornerRadius, 24.0);

        TypeaheadInputStyling solid = TypeaheadInputStyling::onSolidColor();
        QCOMPARE(solid.backgroundColor, DSWhite());
        // Putting the base background back allows one comparison of the whole value, so a second
        // difference between the presets would fail here.
        solid.backgroundColor = base.backgroundColor;
        QCOMPARE(solid, base); // white is its one difference

        const TypeaheadInputStyling empty = TypeaheadInputStyling::empty();
        QCOMPARE(empty.paddingHorizontal, 0.0);
        // empty() keeps the vertical padding of base(), while the horizontal padding and the
        // corner radius drop to 0.
        QCOMPARE(empty.paddingVertical, 8.0);
        QCOMPARE(empty.backgroundColor.light.alpha(), 0);
        QCOMPARE(empty.borderColor.dark.alpha(), 0);
        QVERIFY(std::isinf(empty.maxWidth));
        QCOMPARE(empty.cornerRadius, 0.0);
    }

    void presetReadsAreFresh()
    {
        // Changes one returned value and then asks for the preset again: the second read must
        // still have the infinite width and alpha 0, not 100 and white.
        TypeaheadInputStyling copy = TypeaheadInputStyling::empty();
        copy.maxWidth = 100;
        copy.backgroundColor = DSWhite();
        QVERIFY(std::isinf(TypeaheadInputStyling::empty().maxWidth));
        QCOMPARE(TypeaheadInputStyling::empty().backgroundColor.light.alpha(), 0);
    }
};

// The QCoreApplication created here is the instance that initTestCase() installs the translations
// on.
QTEST_GUILESS_MAIN(TestSuggestionKinds)
#include "test_suggestionkinds.moc"
