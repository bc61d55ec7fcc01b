/*
 * Tests a picker made of hour, minute and optional second combo boxes that are bound to plain
 * integers. Bound holds the integers and hands out bindings whose getters read them and whose
 * setters store the value and log it as "name=value". The tests compare what the boxes show with
 * that log, so a write the user did not cause makes them fail. A change made directly to the
 * integers reaches the boxes through sync().
 */
#include "app/model/Localization.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/HourMinutePicker.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QComboBox>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Three integers a picker is bound to, with a record of what it read and wrote.
struct Bound
{
    qint64 values[3] = {};
    QStringList writes;
    bool secondRead = false;

    // Both lambdas keep a pointer to this object, so a Bound must stay in place and outlive its
    // pickers. The name is kept as a bare pointer too and has to be a string literal or live as
    // long.
    ui::Binding<qint64> binding(int index, const char* name)
    {
        return {[this, index] {
                    // Only the second's getter leaves a mark, which lets columns() check whether a
                    // hidden column's binding was read.
                    if (index == 2)
                        secondRead = true;
                    return values[index];
                },
                [this, index, name](const qint64& value) {
                    values[index] = value;
                    writes << u"%1=%2"_qs.arg(QLatin1String(name)).arg(value);
                }};
    }

    std::unique_ptr<HourMinutePicker> picker(bool showSecond)
    {
        // The second's binding is passed even when its column is hidden, so the picker itself has
        // to leave it alone.
        return std::make_unique<HourMinutePicker>(binding(0, "hour"), binding(1, "minute"),
                                                  binding(2, "second"), showSecond);
    }
};

// The texts come in the order findChildren() returns them, so comparing them with h, m, s also
// checks the order of the labels in the object tree.
QStringList unitTexts(const QWidget& picker)
{
    QStringList texts;
    for (const ui::Text* text : picker.findChildren<ui::Text*>())
        texts << text->text();
    return texts;
}

} // namespace

class TestHourMinutePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void columns_data();
    void columns();
    void outOfListShowsNothing_data();
    void outOfListShowsNothing();
    void choosingWritesThePosition();
    void screenshots();
};

void TestHourMinutePicker::columns_data()
{
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("hours and minutes") << false << QStringList{u"hour"_qs, u"minute"_qs}
                                       << QStringList{u"h"_qs, u"m"_qs} << QList<int>{24, 60};
    QTest::newRow("with seconds") << true << QStringList{u"hour"_qs, u"minute"_qs, u"second"_qs}
                                  << QStringList{u"h"_qs, u"m"_qs, u"s"_qs} << QList<int>{24, 60, 60};
}

void TestHourMinutePicker::columns()
{
    QFETCH(bool, showSecond);
    QFETCH(QStringList, names);
    QFETCH(QStringList, units);
    QFETCH(QList<int>, counts);
    Bound bound;
    bound.values[0] = 1;
    bound.values[1] = 5;
    bound.values[2] = 30;
    auto picker = bound.picker(showSecond);
    picker->show();
    QCOMPARE(picker->columns().size(), names.size());
    QCOMPARE(unitTexts(*picker), units);
    // Without the seconds column its binding must never be read; with it, it must be.
    QCOMPARE(bound.secondRead, showSecond);
    const QList<qint64> shown{1, 5, 30};
    for (qsizetype i = 0; i < names.size(); ++i) {
        QComboBox* box = picker->columns()[i];
        QCOMPARE(box->accessibleName(), names[i]);
        QCOMPARE(box->count(), counts[i]);
        QVERIFY(box->width() >= HourMinutePicker::minimumChoiceWidth);
        // Plain numbers, tagged by their position.
        for (int position : {0, 5, counts[i] - 1}) {
            // The last position is 23 for the hours and 59 for the minutes and seconds. Text and
            // item data both equal the position, so a box's index can stand for its value.
            QCOMPARE(box->itemText(position), QString::number(position));
            QCOMPARE(box->itemData(position).toLongLong(), qint64(position));
        }
        QCOMPARE(box->currentText(), QString::number(shown[i]));
    }
    // A combo box changes its current index while it is being filled and set. None of that may
    // reach the setters.
    QVERIFY(bound.writes.isEmpty());
}

void TestHourMinutePicker::outOfListShowsNothing_data()
{
    QTest::addColumn<qint64>("hour");
    QTest::addColumn<qint64>("minute");
    QTest::addColumn<int>("hourShown");
    QTest::addColumn<int>("minuteShown");
    // The hours end at 23, so 24 selects nothing; QComboBox reports that as index -1. The minute
    // beside it is valid and must still show.
    QTest::newRow("a day") << qint64(24) << qint64(0) << -1 << 0;
    QTest::newRow("negative minutes") << qint64(0) << qint64(-1) << 0 << -1;
    QTest::newRow("the last entries") << qint64(23) << qint64(59) << 23 << 59;
}

void TestHourMinutePicker::outOfListShowsNothing()
{
    QFETCH(qint64, hour);
    QFETCH(qint64, minute);
    QFETCH(int, hourShown);
    QFETCH(int, minuteShown);
    Bound bound;
    bound.values[0] = hour;
    bound.values[1] = minute;
    auto picker = bound.picker(false);
    QCOMPARE(picker->columns()[0]->currentIndex(), hourShown);
    QCOMPARE(picker->columns()[1]->currentIndex(), minuteShown);
    // A value outside the list stays as it is: it is not pulled to the nearest choice and written
    // back.
    QVERIFY(bound.writes.isEmpty());
}

void TestHourMinutePicker::choosingWritesThePosition()
{
    Bound bound;
    bound.values[0] = 24; // out of the list: nothing shows until the user picks
    bound.values[1] = 5;
    bound.values[2] = 42;
    auto picker = bound.picker(true);
    // The picker has to be in an active window for setFocus() to take effect at once.
    QVERIFY(showActive(*picker));
    QComboBox* hours = picker->columns()[0];
    hours->setFocus();
    // From no selection (-1) the Down key moves to position 0, hence "hour=0" in the log. The
    // minute goes from 5 to 6, and End takes the second from 42 to the last entry, 59.
    QTest::keyClick(hours, Qt::Key_Down);
    QTest::keyClick(picker->columns()[1], Qt::Key_Down);
    QTest::keyClick(picker->columns()[2], Qt::Key_End);
    QCOMPARE(bound.writes, (QStringList{u"hour=0"_qs, u"minute=6"_qs, u"second=59"_qs}));
    QCOMPARE(hours->currentIndex(), 0);

    // An owner's own change shows after a sync.
    bound.values[1] = 30;
    // The assignment above bypasses the binding, so the box learns of it only here. The log must
    // still hold three entries, because syncing reads and does not write.
    picker->sync();
    QCOMPARE(picker->columns()[1]->currentText(), u"30"_qs);
    QCOMPARE(bound.writes.size(), 3);
}

void TestHourMinutePicker::screenshots()
{
    // Created before anything is drawn, so that the check at the end covers both layouts in both
    // appearances.
    PainterWarnings warnings;
    Bound bound;
    bound.values[0] = 1;
    bound.values[1] = 5;
    bound.values[2] = 30;
    for (const bool showSecond : {false, true}) {
        // After release() the unique_ptr no longer deletes the picker; the backdrop gets the bare
        // pointer.
        Backdrop backdrop(bound.picker(showSecond).release());
        backdrop.adjustSize();
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            grabView(backdrop, appearance);
            saveScreenshot(backdrop, showSecond ? u"with-seconds"_qs : u"hours-minutes"_qs);
        }
    }
    QCOMPARE(warnings.take(), QStringList());
}

QTEST_MAIN(TestHourMinutePicker)
#include "test_hourminutepicker.moc"
