// The profile editor's Session and Notification pages over a working record the way the editor holds one,
// with a recording usage sink: the ranges and toasts of the minute rows, the breath picker, the reset, and
// which notification rows show for which overrides.
#include "app/design/types/ToastQueue.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/preferences/ProfileDetailViewParams.h"
#include "gui/design/CheckmarkToggleStyle.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSTextFieldInteger.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/ProfileRecordFixture.h"
#include "gui/preferences/SessionNotificationView.h"
#include "gui/preferences/SessionSettingView.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableTextFieldInteger.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;

// Lets addColumn and QFETCH carry a whole settings record through a QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(kairu::UserSettingOptional)

namespace {

// The base supplies the record, its write log, the clock and the params. It is constructed before
// the members, so toasts can take its scheduler. Tests declare the Editor ahead of the page, so
// the page, built on the editor's animator, theme and toasts, is destroyed first.
struct Editor : test::ProfileRecordFixture
{
    ToastQueue toasts{time.scheduler};
    RecordingInstrumentation instr;

    std::unique_ptr<SessionSettingView> sessionPage(bool isDefault = false)
    {
        return std::make_unique<SessionSettingView>(time.animator, *theme.theme, params({}, isDefault),
                                                    toasts, instr);
    }
    std::unique_ptr<SessionNotificationView> notificationPage(const UserSettingOptional& defaults = {})
    {
        return std::make_unique<SessionNotificationView>(time.animator, *theme.theme, params(defaults),
                                                         toasts);
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const ToastMessage& toast : toasts.messages())
            texts << toast.message.text();
        return texts;
    }
};

QStringList rowTitles(const QList<SettingCustomizable*>& rows)
{
    QStringList titles;
    for (SettingCustomizable* row : rows)
        titles << row->titleText()->text();
    return titles;
}

// Needs the translations from initTestCase. Qt Test runs that slot before the data functions, so
// those may call this too.
QString text(const char* key)
{
    return localizedString(QString::fromUtf8(key));
}

// Replaces the field's content the way a user does. Selecting all first makes the typed digits
// overwrite the old number instead of joining it: 31 typed into a field holding 10 must not become
// 1031. Return commits the entry, and the flush lets the resulting updates settle before the
// caller reads the record.
void typeInto(SettingCustomizableTextFieldInteger* row, const QString& typed)
{
    QLineEdit* edit = row->field()->field()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    ui::flush();
}

// Turns on the five switches that bring dependent rows with them. Durations and the sound setting
// stay unset, so the record can serve both as a profile's own overrides and as the default
// profile's values.
UserSettingOptional everyNotificationOn()
{
    UserSettingOptional record;
    record.enableEndingSoonNotification = true;
    record.enableSessionPresence = true;
    record.enableSessionEndOverflow = true;
    record.enableSessionPauseOverflow = true;
    record.enableBreakEndOverflow = true;
    return record;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name with
// _data, if there is one, once per data row. Every test builds its own Editor, so no record, toast
// or event carries over.
class TestProfileSettingPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void sessionRanges_data();
    void sessionRanges();
    void breathPicker();
    void reset_data();
    void reset();
    void notificationVisibility_data();
    void notificationVisibility();
    void endingSoonRowsFollowItsSwitch();
    void durationRange_data();
    void durationRange();
    void hiddenDurationKeepsItsValue();
    void screenshots_data();
    void screenshots();
};

// Four cases per minute row: both bounds, which are stored as typed, and one step outside each,
// which is clamped to the nearest bound and announced. For row 0 with 5 to 240, typing 4 stores 5
// and typing 241 stores 240, each with a toast.
void TestProfileSettingPages::sessionRanges_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("toast"); // the range toast, when the number is outside
    const QList<std::tuple<int, qint64, qint64>> ranges{{0, 5, 240}, {1, 1, 60}, {2, 1, 240}, {3, 30, 480}};
    for (const auto& [row, lower, upper] : ranges) {
        const QString toast = u"Acceptable range is between %1 and %2"_qs.arg(lower).arg(upper);
        QTest::addRow("row %d, %lld", row, lower) << row << QString::number(lower) << lower << QString();
        QTest::addRow("row %d, %lld", row, upper) << row << QString::number(upper) << upper << QString();
        QTest::addRow("row %d, %lld", row, lower - 1) << row << QString::number(lower - 1) << lower << toast;
        QTest::addRow("row %d, %lld", row, upper + 1) << row << QString::number(upper + 1) << upper << toast;
    }
}

void TestProfileSettingPages::sessionRanges()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    QFETCH(QString, toast);
    Editor editor;
    // Built as the default profile over an empty record: the minute fields take typing here
    // without an override being set first.
    auto page = editor.sessionPage(true);
    auto* field = qobject_cast<SettingCustomizableTextFieldInteger*>(page->rows().at(row));
    QVERIFY(field);
    typeInto(field, typed);
    // Indexed by the same number as the page's rows, so the order here has to follow the order in
    // which the page lists its minute fields.
    const UserSettingKeyPath<qint64> keyPaths[] = {
        &UserSettingOptional::sessionDuration, &UserSettingOptional::shortRestDuration,
        &UserSettingOptional::longRestDuration, &UserSettingOptional::longRestIfFocusDurationMoreThan};
    QCOMPARE(editor.record.*keyPaths[row], std::optional<qint64>(stored));
    QCOMPARE(field->field()->field()->lineEdit()->text(), QString::number(stored));
    if (!toast.isEmpty())
        QVERIFY(editor.toastTexts().contains(toast));
    // Only the row's own field was written.
    UserSettingOptional others = editor.record;
    others.*keyPaths[row] = std::nullopt;
    QCOMPARE(others, UserSettingOptional());
    // Minute edits send no usage event, in contrast to the breath picker.
    QVERIFY(editor.instr.events.isEmpty());
}

// Labels run from 0 to 8, so the index in the picker equals the stored count: a record of 3 shows
// index 3. Choosing 0 must store a real zero, which is different from an unset field, and report
// it once with the new total.
void TestProfileSettingPages::breathPicker()
{
    Editor editor;
    editor.record.totalBreath = 3;
    auto page = editor.sessionPage();
    auto* picker = qobject_cast<SettingCustomizablePicker*>(page->rows().last());
    QVERIFY(picker);
    QCOMPARE(picker->titleText()->text(), text("$breathe_count"));
    QCOMPARE(picker->picker()->labels(),
             (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs}));
    QCOMPARE(picker->picker()->shownIndex(), 3);
    picker->picker()->choose(0);
    QCOMPARE(editor.record.totalBreath, std::optional<qint64>(0));
    QCOMPARE(editor.instr.events.size(), 1);
    QVERIFY(editor.instr.events[0].first == UsageInstrumentation::EventName::SetBreathe);
    QCOMPARE(editor.instr.events[0].second, (QVariantMap{{u"total"_qs, qint64(0)}}));
}

void TestProfileSettingPages::reset_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("ordinary profile, five fields unset") << false;
    QTest::newRow("default profile") << true;
}

// Reset writes fixed values into the five session fields and leaves the rest of the record alone.
// The notification switches, the app blocker and the presence duration of 7 are set beforehand as
// witnesses: the expected record starts as a copy and differs in those five fields alone.
void TestProfileSettingPages::reset()
{
    QFETCH(bool, isDefault);
    Editor editor;
    editor.record = everyNotificationOn();
    editor.record.enableSessionAppBlocker = true;
    editor.record.sessionPresenceDuration = 7;
    if (isDefault)
        editor.record.sessionDuration = 60;
    const UserSettingOptional before = editor.record;
    auto page = editor.sessionPage(isDefault);
    page->resize(480, page->sizeHint().height());
    // The page must be on screen, since isVisible() below is false for any child of a hidden
    // window.
    page->show();
    page->resetButton()->handleOnPress();
    ui::flush();
    ui::flush();
    UserSettingOptional expected = before;
    expected.sessionDuration = 25;
    expected.shortRestDuration = 5;
    expected.longRestDuration = 20;
    expected.longRestIfFocusDurationMoreThan = 90;
    expected.totalBreath = 1;
    QCOMPARE(editor.record, expected);
    // One write per field, including the one that already had a value, the 60 of the default
    // profile.
    QCOMPARE(editor.log.size(), 5);
    QVERIFY(editor.toasts.messages().isEmpty());
    // Resetting the breath count is silent, though choosing one in the picker records an event.
    QVERIFY(editor.instr.events.isEmpty());
    // Every row now holds the profile's own value and shows it.
    const QStringList shown{u"25"_qs, u"5"_qs, u"20"_qs, u"90"_qs};
    for (int i = 0; i < 4; ++i) {
        // The cast is unchecked here; sessionRanges verifies the type of the same four rows with
        // qobject_cast. The breath picker comes last and is compared by index after the loop.
        auto* row = static_cast<SettingCustomizableTextFieldInteger*>(page->rows().at(i));
        QVERIFY(row->isEnabled());
        QVERIFY(row->trailingView()->isVisible());
        QCOMPARE(row->field()->field()->lineEdit()->text(), shown[i]);
    }
    QCOMPARE(static_cast<SettingCustomizablePicker*>(page->rows().last())->picker()->shownIndex(), 1);
}

// Expected titles are built by inserting dependent rows into the list of five switches. Each
// insert moves what follows, so positions count the rows already added: with ending soon on there
// are seven titles, and the four durations then land at 4, 6, 8 and the end, giving eleven.
void TestProfileSettingPages::notificationVisibility_data()
{
    QTest::addColumn<UserSettingOptional>("own");
    QTest::addColumn<QStringList>("titles");
    const QStringList switches{text("$enable_ending_soon_notification"), text("$enable_session_presence"),
                               text("$enable_session_end_overflow"), text("$enable_session_pause_overflow"),
                               text("$enable_break_end_overflow")};
    QTest::newRow("no overrides") << UserSettingOptional() << switches;
    UserSettingOptional endingSoon;
    endingSoon.enableEndingSoonNotification = true;
    QStringList withEndingSoon = switches;
    withEndingSoon.insert(1, text("$ending_soon_duration"));
    withEndingSoon.insert(2, text("$play_sound"));
    QTest::newRow("ending soon on") << endingSoon << withEndingSoon;
    endingSoon.enableEndingSoonNotification = false;
    QTest::newRow("ending soon off") << endingSoon << switches;
    UserSettingOptional pause;
    pause.enableSessionPauseOverflow = true;
    pause.sessionEndOverflowDuration = 20; // a duration without its switch stays hidden
    QStringList withPause = switches;
    // Index 4 is right behind the pause switch at 3 and ahead of the break switch.
    withPause.insert(4, text("$duration"));
    QTest::newRow("pause overflow on") << pause << withPause;
    QStringList all = withEndingSoon;
    all.insert(4, text("$duration"));
    all.insert(6, text("$duration"));
    all.insert(8, text("$duration"));
    all << text("$duration");
    QTest::newRow("everything on") << everyNotificationOn() << all;
}

void TestProfileSettingPages::notificationVisibility()
{
    QFETCH(UserSettingOptional, own);
    QFETCH(QStringList, titles);
    Editor editor;
    editor.record = own;
    // The default profile has every feature on: that never shows a dependent row by itself.
    auto page = editor.notificationPage(everyNotificationOn());
    QCOMPARE(rowTitles(page->rows()), titles);
    QCOMPARE(page->groups().size(), 3);
    // Building the page must not write to the record.
    QVERIFY(editor.log.isEmpty());
}

// Walks one switch from unset to true, to false and back to unset. The rows go from five to seven
// and back, so positions shift and the test looks the rows up again after each flush.
void TestProfileSettingPages::endingSoonRowsFollowItsSwitch()
{
    Editor editor;
    auto page = editor.notificationPage();
    page->resize(480, page->sizeHint().height());
    page->show();
    SettingCustomizable* endingSoon = page->rows().first();
    QTest::mouseClick(endingSoon->customCheckbox(), Qt::LeftButton, {},
                      endingSoon->customCheckbox()->rect().center());
    ui::flush();
    // Custom on starts at the built-in "on": the picker and the sound switch come under it.
    QCOMPARE(editor.record.enableEndingSoonNotification, std::optional<bool>(true));
    QCOMPARE(rowTitles(page->rows()).mid(0, 3),
             (QStringList{text("$enable_ending_soon_notification"), text("$ending_soon_duration"),
                          text("$play_sound")}));
    auto* picker = qobject_cast<SettingCustomizablePicker*>(page->rows().at(1));
    QVERIFY(picker);
    QCOMPARE(picker->picker()->labels(), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    auto* toggle = qobject_cast<SettingCustomizableToggle*>(page->rows().first());
    // Switching off keeps the override with the value false, whereas the checkbox click further
    // down removes it and leaves nullopt.
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton, {}, toggle->toggle()->rect().center());
    ui::flush();
    QCOMPARE(editor.record.enableEndingSoonNotification, std::optional<bool>(false));
    QCOMPARE(page->rows().size(), 5);
    // Back to the default: unset, and still no dependent rows.
    QTest::mouseClick(page->rows().first()->customCheckbox(), Qt::LeftButton, {},
                      page->rows().first()->customCheckbox()->rect().center());
    ui::flush();
    QCOMPARE(editor.record.enableEndingSoonNotification, std::nullopt);
    QCOMPARE(page->rows().size(), 5);
}

// The toast column is just a flag because all cases share one range, 1 to 30: 0 is stored as 1 and
// 31 as 30, both with the toast.
void TestProfileSettingPages::durationRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("toast");
    QTest::newRow("1") << u"1"_qs << qint64(1) << false;
    QTest::newRow("30") << u"30"_qs << qint64(30) << false;
    QTest::newRow("0") << u"0"_qs << qint64(1) << true;
    QTest::newRow("31") << u"31"_qs << qint64(30) << true;
}

void TestProfileSettingPages::durationRange()
{
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    QFETCH(bool, toast);
    Editor editor;
    editor.record.enableSessionPresence = true;
    // Neither bound, so a stored 1 or 30 can come only from the typing.
    editor.record.sessionPresenceDuration = 10;
    auto page = editor.notificationPage();
    // With just the presence switch on, the rows start with ending soon, presence and then the
    // presence duration, at index 2.
    auto* duration = qobject_cast<SettingCustomizableTextFieldInteger*>(page->rows().at(2));
    QVERIFY(duration);
    typeInto(duration, typed);
    QCOMPARE(editor.record.sessionPresenceDuration, std::optional<qint64>(stored));
    QCOMPARE(editor.toastTexts().contains(u"Acceptable range is between 1 and 30"_qs), toast);
}

// A dependent row that disappears does not take its value with it. The duration of 17 stays in the
// record while the switch is off and is shown again when the switch returns.
void TestProfileSettingPages::hiddenDurationKeepsItsValue()
{
    Editor editor;
    editor.record.enableBreakEndOverflow = true;
    editor.record.breakEndOverflowDuration = 17;
    auto page = editor.notificationPage();
    // Looked up on each use because the rows change. Index 4 stays right throughout: the break
    // switch is the last of the five, and its duration comes after it.
    auto breakEnd = [&] { return qobject_cast<SettingCustomizableToggle*>(page->rows().at(4)); };
    QCOMPARE(page->rows().size(), 6);
    QTest::mouseClick(breakEnd()->toggle(), Qt::LeftButton, {}, breakEnd()->toggle()->rect().center());
    ui::flush();
    QCOMPARE(page->rows().size(), 5);
    QCOMPARE(editor.record.breakEndOverflowDuration, std::optional<qint64>(17));
    QTest::mouseClick(breakEnd()->toggle(), Qt::LeftButton, {}, breakEnd()->toggle()->rect().center());
    ui::flush();
    QCOMPARE(page->rows().size(), 6);
    auto* duration = qobject_cast<SettingCustomizableTextFieldInteger*>(page->rows().last());
    QVERIFY(duration);
    QCOMPARE(duration->field()->field()->lineEdit()->text(), u"17"_qs);
}

void TestProfileSettingPages::screenshots_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("default profile") << true;
    QTest::newRow("ordinary profile") << false;
}

void TestProfileSettingPages::screenshots()
{
    QFETCH(bool, isDefault);
    Editor editor;
    if (!isDefault) {
        // These overrides make the pictures show dependent rows too: the ending soon pair and the
        // pause duration, eight notification rows in all.
        editor.record.shortRestDuration = 8;
        editor.record.totalBreath = 3;
        editor.record.enableEndingSoonNotification = true;
        editor.record.enableSessionPauseOverflow = true;
        editor.record.sessionPauseOverflowDuration = 15;
    }
    const QString who = isDefault ? u"default"_qs : u"ordinary"_qs;
    auto* session = new SessionSettingView(editor.time.animator, *editor.theme.theme,
                                           editor.params({}, isDefault), editor.toasts, editor.instr);
    test::Backdrop sessionShot(session, 12, 540);
    sessionShot.resize(sessionShot.width(), sessionShot.heightForWidth(sessionShot.width()));
    // Guards against saving an empty picture; the light appearance stands for both.
    QVERIFY(coveredPixels(grabView(sessionShot, ui::Appearance::light)) > 0);
    test::saveScreenshots(sessionShot, u"session-"_qs + who);
    auto* notification = new SessionNotificationView(editor.time.animator, *editor.theme.theme,
                                                     editor.params({}, isDefault), editor.toasts);
    test::Backdrop notificationShot(notification, 12, 540);
    notificationShot.resize(notificationShot.width(),
                            notificationShot.heightForWidth(notificationShot.width()));
    QVERIFY(coveredPixels(grabView(notificationShot, ui::Appearance::light)) > 0);
    test::saveScreenshots(notificationShot, u"notification-"_qs + who);
}

QTEST_MAIN(TestProfileSettingPages)
#include "test_profilesettingpages.moc"
