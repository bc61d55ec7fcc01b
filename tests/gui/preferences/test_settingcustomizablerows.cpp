// The overridable per-profile rows (switch, picker, integer field) over a working record the way the profile
// editor holds one: how each looks on the default profile and on an ordinary one, and what the check box,
// the controls and typed keys leave in the record.
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "app/preferences/ProfileDetailViewParams.h"
#include "gui/design/CheckmarkToggleStyle.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSTextFieldInteger.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/ProfileRecordFixture.h"
#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableTextFieldInteger.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;

// Lets the record travel through the QVariants behind a test table, as the "defaults" column
// needs. The macro has to stand outside any namespace and before the first use of the type as a
// column.
Q_DECLARE_METATYPE(kairu::UserSettingOptional)

namespace {

// Checks of a control's right edge expect rowWidth - 1 - padding, because QRect's right() is the
// last pixel inside.
constexpr int rowWidth = 480;

// The values run from 0 without gaps, so a choice's index equals its value, and the picker test
// can read index 1 as one breath.
const QList<qint64> breaths{0, 1, 2, 3, 4, 5, 6, 7, 8};

// Takes a const reference so that it fits the picker's label function type,
// std::function<QString(const qint64&)>.
QString digits(const qint64& value)
{
    return QString::number(value);
}

// The editor's working overrides and the toast queue of its sheet.
struct Editor : test::ProfileRecordFixture
{
    // Uses the scheduler of the fixture's virtual time. This works because the base class is
    // constructed before the members of Editor.
    ToastQueue toasts{time.scheduler};

    // One row of each kind: the ending-soon switch, the breath picker, the session length from 5 to 240.
    SettingCustomizable* row(const QString& kind, const ProfileDetailViewParams& params)
    {
        // Any kind other than "switch" and "picker" gives the integer row, so a misspelt kind does
        // not fail here. The new row has no parent: the caller must hold it in a smart pointer or
        // add it to a layout. The Editor has to outlive it.
        if (kind == u"switch")
            return new SettingCustomizableToggle(
                time.animator, *theme.theme,
                params.toCustomParams(&UserSettingOptional::enableEndingSoonNotification,
                                      u"$session_ending_soon"_qs));
        if (kind == u"picker")
            return new SettingCustomizablePicker(
                time.animator, *theme.theme,
                params.toCustomParams(&UserSettingOptional::totalBreath, u"$breathe_in"_qs), breaths,
                std::function<QString(const qint64&)>(digits));
        return integerRow(params, {5, 240});
    }
    // Returns the concrete type and lets the caller pick the range, for tests that reach into the
    // line edit or need limits other than 5 to 240.
    SettingCustomizableTextFieldInteger* integerRow(const ProfileDetailViewParams& params, IntegerRange range)
    {
        return new SettingCustomizableTextFieldInteger(
            time.animator, *theme.theme,
            params.toCustomParams(&UserSettingOptional::sessionDuration, u"$session"_qs), range, toasts);
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const ToastMessage& toast : toasts.messages())
            texts << toast.message.text();
        return texts;
    }
};

// Sets the field each row kind edits: the switch off, 3 breaths, 45 minutes.
void setOwnValue(UserSettingOptional& record, const QString& kind)
{
    // Each value differs from the inherited one (on, 1 breath, 25 minutes), so the text a row
    // shows reveals which of the two it is using.
    if (kind == u"switch")
        record.enableEndingSoonNotification = false;
    else if (kind == u"picker")
        record.totalBreath = 3;
    else
        record.sessionDuration = 45;
}

// What the control shows, as text.
QString shownValue(SettingCustomizable* row)
{
    // Tries the switch, then the picker, and treats whatever is left as an integer row. The last
    // cast is unchecked, so a further kind of row would need its own branch before it.
    if (auto* toggle = qobject_cast<SettingCustomizableToggle*>(row))
        return toggle->toggle()->isOn() ? u"true"_qs : u"false"_qs;
    // value() gives an empty string for an index outside the list, so a picker with nothing
    // selected fails the comparison instead of crashing.
    if (auto* picker = qobject_cast<SettingCustomizablePicker*>(row))
        return picker->picker()->labels().value(picker->picker()->shownIndex());
    return static_cast<SettingCustomizableTextFieldInteger*>(row)->field()->field()->lineEdit()->text();
}

// Needs a row with a layout, which is activated so that the children have their places before a
// test measures them.
void layOut(QWidget& row)
{
    row.resize(rowWidth, row.sizeHint().height());
    row.show();
    row.layout()->activate();
    QCoreApplication::sendPostedEvents();
}

QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

void clickCheckbox(SettingCustomizable* row)
{
    // Rows of the default profile have no check box and return null here, so only rows of an
    // ordinary profile may be passed in.
    QWidget* box = row->customCheckbox();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // Lets the updates queued by the click run, so that callers can read the row's new state at
    // once.
    ui::flush();
}

} // namespace

// Each test builds its own Editor, so records, toasts and logs do not carry over from one test to
// the next. Only the installed translations are shared.
class TestSettingCustomizableRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void appearances_data();
    void appearances();
    void customOnShowsTheInheritedValue_data();
    void customOnShowsTheInheritedValue();
    void customOffUnsetsOnlyItsField();
    void switchDefaultingToOnStoresOff();
    void pickerListsAndStoresItsChoices();
    void integerFieldByKeys_data();
    void integerFieldByKeys();
    void typingThirtyPassesThroughThree();
    void rangeToastsAreDeduplicated();
    void integerFieldFollowsAStoredChangeWhileNotEdited();
    void integerFieldKeepsTypingWhileEdited();
    void screenshots();
};

// Three kinds in three situations make nine rows. The default profile has no default text because
// it inherits from no other profile, and the two ordinary rows name the inherited value whether or
// not they override it.
void TestSettingCustomizableRows::appearances_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("ownValue");
    QTest::addColumn<QString>("defaultText"); // empty: none
    QTest::addColumn<QString>("shown");
    const QList<std::tuple<QString, QString, QString>> kinds{{u"switch"_qs, u"true"_qs, u"false"_qs},
                                                             {u"picker"_qs, u"1"_qs, u"3"_qs},
                                                             {u"integer"_qs, u"25"_qs, u"45"_qs}};
    for (const auto& [kind, inherited, own] : kinds) {
        QTest::addRow("%s, default profile", qPrintable(kind))
            << kind << true << false << QString() << inherited;
        // An unset row shows the inherited value as its own, so for the integer kind both the
        // control and the note speak of 25.
        QTest::addRow("%s, ordinary, unset", qPrintable(kind))
            << kind << false << false << (u"Default is "_qs + inherited) << inherited;
        QTest::addRow("%s, ordinary, set", qPrintable(kind))
            << kind << false << true << (u"Default is "_qs + inherited) << own;
    }
}

// Compares the parts of a row with its situation: which of them exist, which are visible, how
// strongly the body is drawn, what the control holds and where everything sits.
void TestSettingCustomizableRows::appearances()
{
    QFETCH(QString, kind);
    QFETCH(bool, isDefault);
    QFETCH(bool, ownValue);
    QFETCH(QString, defaultText);
    QFETCH(QString, shown);
    Editor editor;
    if (ownValue)
        setOwnValue(editor.record, kind);
    std::unique_ptr<SettingCustomizable> row(editor.row(kind, editor.params({}, isDefault)));
    layOut(*row);

    // The default profile can always be edited, and an ordinary one only once it holds a value of
    // its own. This one condition decides both the control's visibility and the opacity.
    const bool enabled = isDefault || ownValue;
    QCOMPARE(row->customCheckbox() != nullptr, !isDefault);
    if (row->customCheckbox()) {
        QCOMPARE(row->customCheckbox()->isOn(), ownValue);
        QCOMPARE(row->customCheckbox()->width(), int(CheckmarkToggleGeometry::tapTarget));
    }
    // The control is hidden when the value is inherited but it still exists, which is why its
    // value can be read just below in every case.
    QCOMPARE(row->trailingView()->isVisible(), enabled);
    QCOMPARE(row->defaultText() != nullptr, !defaultText.isEmpty());
    QCOMPARE(row->bodyOpacity(), enabled ? 1.0 : SettingCustomizable::inheritedOpacity);
    QCOMPARE(shownValue(row.get()), shown);

    QCOMPARE(row->titleText()->textStyle().size, 14.0);
    QCOMPARE(row->titleText()->textStyle().color, DSBlack());
    QCOMPARE(row->titleText()->textStyle().weight, ui::FontWeight::regular);
    if (row->defaultText()) {
        QCOMPARE(row->defaultText()->text(), defaultText);
        QCOMPARE(row->defaultText()->textStyle().size, 11.0);
        QCOMPARE(row->defaultText()->textStyle().color, DSGray());
        const QRect note = rectIn(row->defaultText(), row.get());
        QVERIFY(note.width() <= SettingCustomizable::defaultTextMaxWidth);
        QCOMPARE(note.right(), rowWidth - 1 - SettingShell::itemPadding);
        // The control must end above the note. The order is checked only when the control is
        // visible, as a hidden widget need not have an up-to-date place.
        if (enabled)
            QVERIFY(rectIn(row->trailingView(), row.get()).bottom() < note.top());
    }
    if (enabled) {
        const QRect control = rectIn(row->trailingView(), row.get());
        QCOMPARE(control.right(), rowWidth - 1 - SettingShell::itemPadding);
        QVERIFY(control.width() <= SettingCustomizablePicker::pickerMaxWidth);
    }
    // The title starts after the check box, or at the row's edge on the default profile.
    const int titleLeft = rectIn(row->titleText(), row.get()).left();
    // right() is the check box's last pixel, so adding 1 gives the first free column, and the
    // spacing is counted from there.
    if (isDefault)
        QCOMPARE(titleLeft, SettingShell::itemPadding);
    else
        QCOMPARE(titleLeft,
                 rectIn(row->customCheckbox(), row.get()).right() + 1 + SettingCustomizable::spacing);
    // Building and showing a row must not write to the record. Otherwise just opening the editor
    // would turn inherited values into the profile's own.
    QVERIFY(editor.log.isEmpty());
}

// The inherited value has two sources: what the default profile stores, here 50, or the built-in
// 25 when that profile leaves the field unset.
void TestSettingCustomizableRows::customOnShowsTheInheritedValue_data()
{
    QTest::addColumn<UserSettingOptional>("defaults");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("default profile unset: built-in 25") << UserSettingOptional() << qint64(25);
    UserSettingOptional fifty;
    fifty.sessionDuration = 50;
    QTest::newRow("default profile holds 50") << fifty << qint64(50);
}

// Ticking the box copies the inherited value into the record as the profile's own. The profile
// therefore starts from the number it was already using, and nothing jumps on screen.
void TestSettingCustomizableRows::customOnShowsTheInheritedValue()
{
    QFETCH(UserSettingOptional, defaults);
    QFETCH(qint64, stored);
    Editor editor;
    int heard = 0;
    ProfileDetailViewParams page = editor.params(defaults);
    // Only the custom on/off callback is given, and the value callback is left empty. It writes to
    // the same log as the record's writes, which makes their order visible.
    auto params =
        page.toCustomParams<qint64>(&UserSettingOptional::sessionDuration, u"$session"_qs, {}, [&](bool on) {
            ++heard;
            editor.log << (on ? u"custom on"_qs : u"custom off"_qs);
        });
    SettingCustomizableTextFieldInteger row(editor.time.animator, *editor.theme.theme, params, {5, 240},
                                            editor.toasts);
    layOut(row);
    QVERIFY(!row.trailingView()->isVisible());
    clickCheckbox(&row);
    QCOMPARE(heard, 1);
    // The callback is heard before the record is written, so a listener that reads the record at
    // that moment still sees the old state.
    QCOMPARE(editor.log, (QStringList{u"custom on"_qs, u"write"_qs}));
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(stored));
    QVERIFY(row.customCheckbox()->isOn());
    QVERIFY(row.trailingView()->isVisible());
    QCOMPARE(row.bodyOpacity(), 1.0);
    QCOMPARE(row.field()->field()->lineEdit()->text(), QString::number(stored));
    QCOMPARE(row.defaultText()->text(), u"Default is %1"_qs.arg(stored));
    // Both 25 and 50 lie within 5 to 240, so turning the override on must not raise the range
    // toast.
    QVERIFY(editor.toasts.messages().isEmpty());
}

// Fills several unrelated fields first, so that a row which cleared or rebuilt the whole record
// would be caught.
void TestSettingCustomizableRows::customOffUnsetsOnlyItsField()
{
    Editor editor;
    editor.record.sessionDuration = 70;
    editor.record.shortRestDuration = 9;
    editor.record.enableEndingSoonNotification = false;
    editor.record.sessionWebsiteToAllow = u"example.org"_qs;
    // A full copy with one field reset. Comparing whole records covers every field the comparison
    // includes, not just the four set here.
    UserSettingOptional expected = editor.record;
    expected.sessionDuration.reset();
    std::unique_ptr<SettingCustomizable> row(editor.row(u"integer"_qs, editor.params()));
    layOut(*row);
    clickCheckbox(row.get());
    QCOMPARE(editor.record, expected);
    // One click makes one write. A second entry would mean the row wrote again in answer to its
    // own change.
    QCOMPARE(editor.log.size(), 1);
    QVERIFY(!row->customCheckbox()->isOn());
    QVERIFY(!row->trailingView()->isVisible());
    QCOMPARE(row->bodyOpacity(), SettingCustomizable::inheritedOpacity);
}

// "Off" and "not set" have to stay apart: with a default of on, storing nothing for off would
// bring the switch back on.
void TestSettingCustomizableRows::switchDefaultingToOnStoresOff()
{
    Editor editor;
    bool heldWhenHeard = false;
    ProfileDetailViewParams page = editor.params();
    auto params = page.toCustomParams<bool>(
        &UserSettingOptional::enableEndingSoonNotification, u"$x"_qs, [&](const bool& on) {
            editor.log << (on ? u"on"_qs : u"off"_qs);
            // Looks at the record from inside the callback, to prove it runs before the write.
            // value() throws if the field is unset, which cannot happen here because ticking the
            // box has stored true before the switch is clicked.
            heldWhenHeard = editor.record.enableEndingSoonNotification.value();
        });
    SettingCustomizableToggle row(editor.time.animator, *editor.theme.theme, params);
    layOut(row);
    QVERIFY(!row.toggle()->isVisible());
    clickCheckbox(&row);
    QVERIFY(row.toggle()->isVisible());
    QVERIFY(row.toggle()->isOn());
    QCOMPARE(editor.record.enableEndingSoonNotification, std::optional<bool>(true));
    // Removes the write made by ticking the box, so that the log below holds the switch's click
    // alone.
    editor.log.clear();
    QTest::mouseClick(row.toggle(), Qt::LeftButton, {}, row.toggle()->rect().center());
    ui::flush();
    // Heard while the record still held on; then off stored as the profile's own value.
    QCOMPARE(editor.log, (QStringList{u"off"_qs, u"write"_qs}));
    QVERIFY(heldWhenHeard);
    QCOMPARE(editor.record.enableEndingSoonNotification, std::optional<bool>(false));
    QVERIFY(!row.toggle()->isOn());
    // The box stays ticked because off is now the profile's own value. Only clicking the box
    // itself unsets the field.
    QVERIFY(row.customCheckbox()->isOn());
}

// Follows one choice from the list to the record, and notes what the record held at the moment the
// pick was announced.
void TestSettingCustomizableRows::pickerListsAndStoresItsChoices()
{
    Editor editor;
    ProfileDetailViewParams page = editor.params();
    std::optional<qint64> heardWhileHolding;
    auto params = page.toCustomParams<qint64>(&UserSettingOptional::totalBreath, u"$breathe_in"_qs,
                                              [&](const qint64& n) {
                                                  editor.log << u"picked %1"_qs.arg(n);
                                                  // Copies the record's value during the callback; the
                                                  // check below expects the previous 1, not the 0 just
                                                  // picked.
                                                  heardWhileHolding = editor.record.totalBreath;
                                              });
    SettingCustomizablePicker row(editor.time.animator, *editor.theme.theme, params, breaths,
                                  std::function<QString(const qint64&)>(digits));
    layOut(row);
    QCOMPARE(row.picker()->labels(),
             (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs}));
    QVERIFY(!row.picker()->requestedVariant().has_value());
    clickCheckbox(&row);
    // Custom starts at the built-in single breath.
    QCOMPARE(row.picker()->shownIndex(), 1);
    editor.log.clear();
    // Zero is picked on purpose: it is a real choice and has to be stored as 0, not taken for an
    // empty or missing value.
    row.picker()->choose(0);
    QCOMPARE(editor.log, (QStringList{u"picked 0"_qs, u"write"_qs}));
    QCOMPARE(heardWhileHolding, std::optional<qint64>(1));
    QCOMPARE(editor.record.totalBreath, std::optional<qint64>(0));
    QCOMPARE(row.picker()->shownIndex(), 0);
}

// `stored` is the result after editing ends, while `toast` covers the whole way there: a key that
// passes through an out-of-range number leaves its toast waiting even if the final number is fine.
void TestSettingCustomizableRows::integerFieldByKeys_data()
{
    QTest::addColumn<qint64>("lower");
    QTest::addColumn<qint64>("upper");
    QTest::addColumn<QString>("typed");  // over the whole text
    QTest::addColumn<QString>("ending"); // "return" or "leave"
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("toast"); // empty: none
    const QString session = u"Acceptable range is between 5 and 240"_qs;
    const QString rest = u"Acceptable range is between 1 and 60"_qs;
    // The first key leaves 3, below 5, which raises the toast. The second makes it 30, which is
    // stored as typed.
    QTest::newRow("30 in 5…240, leaving")
        << qint64(5) << qint64(240) << u"30"_qs << u"leave"_qs << qint64(30) << session;
    // Its first key leaves 2, below the range.
    QTest::newRow("240 in 5…240") << qint64(5) << qint64(240) << u"240"_qs << u"return"_qs << qint64(240)
                                  << session;
    // Both 4 and 45 lie within 1 to 60, so this is the one row without a toast.
    QTest::newRow("45 in 1…60") << qint64(1) << qint64(60) << u"45"_qs << u"leave"_qs << qint64(45)
                                << QString();
    // A number outside the range is moved to the nearest limit: 0 becomes 1 here, and 75 becomes
    // 60 in the next row.
    QTest::newRow("0 in 1…60, Return")
        << qint64(1) << qint64(60) << u"0"_qs << u"return"_qs << qint64(1) << rest;
    QTest::newRow("75 in 1…60, Return")
        << qint64(1) << qint64(60) << u"75"_qs << u"return"_qs << qint64(60) << rest;
    // The default profile holds 50: an empty or wrong text stands for it.
    QTest::newRow("emptied, leaving")
        << qint64(5) << qint64(240) << QString() << u"leave"_qs << qint64(50) << session;
    // The text passes through 1, which is too small, then 12, which fits, then 12a, which is no
    // number. The 12 is not kept: the inherited 50 takes its place.
    QTest::newRow("digits then letters")
        << qint64(5) << qint64(240) << u"12ab"_qs << u"return"_qs << qint64(50) << session;
    // A lone sign is no number yet.
    QTest::newRow("+7") << qint64(1) << qint64(60) << u"+7"_qs << u"return"_qs << qint64(7) << rest;
    // The minus sign alone is no number, and -5 is a valid number below the range, so the result
    // is the lower limit 5 and not the inherited 50.
    QTest::newRow("-5") << qint64(5) << qint64(240) << u"-5"_qs << u"leave"_qs << qint64(5) << session;
}

// Types over a stored 45 while the default profile holds 50, then ends editing with Return or by
// moving the focus away. The three possible outcomes, the typed number, a limit or the inherited
// value, can be told apart by the number left in the record.
void TestSettingCustomizableRows::integerFieldByKeys()
{
    QFETCH(qint64, lower);
    QFETCH(qint64, upper);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(qint64, stored);
    QFETCH(QString, toast);
    Editor editor;
    editor.record.sessionDuration = 45;
    UserSettingOptional defaults;
    defaults.sessionDuration = 50;
    // Declared after the editor, so the window and the row in it are destroyed first, while the
    // record and toast queue still exist.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = editor.integerRow(editor.params(defaults), {lower, upper});
    column->addWidget(row);
    // A second field that can take the focus, so that leaving the row is a real focus change.
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    // Keyboard focus works only in an active window, so the test stops here if the window cannot
    // be activated.
    QVERIFY(test::showActive(window));
    QLineEdit* edit = row->field()->field()->lineEdit();
    QCOMPARE(edit->text(), u"45"_qs);
    QCOMPARE(edit->placeholderText(), localizedString(u"$minute"_qs));
    edit->setFocus();
    // The first key replaces the whole text.
    edit->selectAll();
    // Sending no keys would change nothing, so the empty case deletes the selected text with one
    // Backspace.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, typed);
    ui::flush();
    QCOMPARE(edit->text(), typed); // never refused or rewritten while typing
    if (ending == u"return")
        QTest::keyClick(edit, Qt::Key_Return);
    else
        other->setFocus();
    ui::flush();
    // After editing ends, the record, the line edit and the row must all agree on the corrected
    // number, even if the text typed was something else, such as 75 for a stored 60.
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(stored));
    QCOMPARE(edit->text(), QString::number(stored));
    QCOMPARE(row->text(), QString::number(stored));
    QCOMPARE(editor.toastTexts(), toast.isEmpty() ? QStringList() : QStringList{toast});
    // The range toast is a bare message, with no title and no button.
    for (const ToastMessage& message : editor.toasts.messages()) {
        QCOMPARE(message.title, std::nullopt);
        QVERIFY(!message.action);
    }
}

// The record is written on every key, not only at the end: 3 is stored as the limit 5 with a
// toast, then 30 is stored as it is. The second key adds no toast, and the first one is still in
// the queue.
void TestSettingCustomizableRows::typingThirtyPassesThroughThree()
{
    Editor editor;
    editor.record.sessionDuration = 45;
    std::unique_ptr<SettingCustomizableTextFieldInteger> row(editor.integerRow(editor.params(), {5, 240}));
    QLineEdit* edit = row->field()->field()->lineEdit();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, u"3"_qs);
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(5));
    QCOMPARE(editor.toastTexts().size(), 1);
    QTest::keyClicks(edit, u"0"_qs);
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(30));
    QCOMPARE(editor.toastTexts().size(), 1);
}

void TestSettingCustomizableRows::rangeToastsAreDeduplicated()
{
    Editor editor;
    editor.record.sessionDuration = 45;
    std::unique_ptr<SettingCustomizableTextFieldInteger> row(editor.integerRow(editor.params(), {5, 240}));
    QLineEdit* edit = row->field()->field()->lineEdit();
    // Puts the cursor behind the 45 without selecting it, so the keys below extend the number
    // instead of replacing it.
    edit->end(false);
    // 450, 4500, then no number: three violations of one range while its toast waits.
    QTest::keyClicks(edit, u"0"_qs);
    QTest::keyClicks(edit, u"0"_qs);
    QTest::keyClicks(edit, u"x"_qs);
    const QStringList texts = editor.toastTexts();
    // The set shows that only one text occurs and the count shows that it occurs once. Together
    // they rule out repeats of the same toast as well as toasts with another wording.
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()),
             QSet<QString>{u"Acceptable range is between 5 and 240"_qs});
    QCOMPARE(texts.size(), 1);
    // The last key makes the text 4500x, which is no number, so the record falls back to the
    // built-in 25 instead of the upper limit.
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(25));
}

// The field is never given focus here, so a new value in the record may replace its text. The next
// test covers the opposite case.
void TestSettingCustomizableRows::integerFieldFollowsAStoredChangeWhileNotEdited()
{
    Editor editor;
    editor.record.sessionDuration = 45;
    std::unique_ptr<SettingCustomizableTextFieldInteger> row(editor.integerRow(editor.params(), {5, 240}));
    layOut(*row);
    // A page's reset writes the record itself and tells the row.
    editor.record.sessionDuration = 25;
    ui::scheduleSync(row.get());
    ui::flush();
    // A second flush also runs work that was queued during the first, so the text is read after
    // everything has settled.
    ui::flush();
    QCOMPARE(row->field()->field()->lineEdit()->text(), u"25"_qs);
    // The new number came from the record and not from the keyboard, so it must not be judged as
    // input.
    QVERIFY(editor.toasts.messages().isEmpty());
    // Then typing is judged against what the field shows now: 45 again is a change.
    QLineEdit* edit = row->field()->field()->lineEdit();
    // Selecting all makes the keys replace the 25. If the row still compared with its starting 45,
    // it could take this text for no change and leave the record behind.
    edit->selectAll();
    QTest::keyClicks(edit, u"45"_qs);
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(45));
}

// The focus decides: while the user is typing, a sync must not put the corrected number into the
// field, because it would change the text under the next key.
void TestSettingCustomizableRows::integerFieldKeepsTypingWhileEdited()
{
    Editor editor;
    editor.record.sessionDuration = 45;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = editor.integerRow(editor.params(), {5, 240});
    column->addWidget(row);
    // The row sits in an active window because the rule depends on real keyboard focus, which a
    // widget outside such a window does not get.
    QVERIFY(test::showActive(window));
    QLineEdit* edit = row->field()->field()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"3"_qs);
    // Stored as 5 while the user is still typing: the field keeps the 3 until editing ends.
    ui::scheduleSync(row);
    ui::flush();
    ui::flush();
    QCOMPARE(edit->text(), u"3"_qs);
    // The 0 joins the 3 that was kept, giving 30. Had the sync replaced the text with the stored
    // 5, the same key would have made 50.
    QTest::keyClicks(edit, u"0"_qs);
    QCOMPARE(editor.record.sessionDuration, std::optional<qint64>(30));
}

// Shows nine rows, three kinds in three situations each, saves their pictures and checks that no
// row or control is cut short.
void TestSettingCustomizableRows::screenshots()
{
    Editor editor;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<SettingCustomizable*> rows;
    for (const QString& kind : {u"switch"_qs, u"picker"_qs, u"integer"_qs}) {
        // Each kind in its three appearances, each over a record of its own.
        auto* records = new std::array<UserSettingOptional, 3>{};
        // Only the third record gets a value of its own. The first serves the default profile and
        // the second an ordinary profile that inherits.
        setOwnValue((*records)[2], kind);
        const QList<std::pair<int, bool>> cases{{0, true}, {1, false}, {2, false}};
        for (const auto& [index, isDefault] : cases) {
            // The pointer is taken into the array on the heap and captured by the row's binding,
            // so it stays good after this loop ends.
            UserSettingOptional* record = &(*records)[index];
            // Builds the parameters by hand instead of through the editor, so that every row reads
            // and writes its own record and not the editor's shared one.
            rows << editor.row(kind, ProfileDetailViewParams{
                                         {},
                                         *record,
                                         {[record] { return *record; },
                                          [record](const UserSettingOptional& value) { *record = value; }},
                                         isDefault});
            layout->addWidget(rows.last());
        }
        // Ties the records to the column. QWidget deletes its children before QObject emits
        // destroyed, so the rows using these records are gone by the time they are deleted.
        connect(column, &QObject::destroyed, [records] { delete records; });
    }
    // A margin of 12 on both sides makes the backdrop rowWidth + 24 wide, which leaves each row
    // exactly rowWidth, the width used in the height check below.
    test::Backdrop backdrop(column, 12, rowWidth + 24);
    // Taller than a window's size is adjusted to on the test screen.
    backdrop.resize(backdrop.width(), backdrop.heightForWidth(backdrop.width()));
    const QImage light = grabView(backdrop, ui::Appearance::light);
    // Guards against an empty picture, which would otherwise be saved without any failure.
    QVERIFY(coveredPixels(light) > 0);
    test::saveScreenshots(backdrop, u"rows"_qs);
    // Every row gets the height it asks for: the control and the default text both show whole.
    for (SettingCustomizable* row : rows) {
        QCOMPARE(row->height(), row->heightForWidth(rowWidth));
        // Rows that inherit their value hide the control, so its height is compared only where it
        // is on show.
        if (row->trailingView()->isVisible())
            QCOMPARE(row->trailingView()->height(), row->trailingView()->sizeHint().height());
    }
}

// Supplies main() with the application object. The moc include has to follow because the test
// class is declared in this .cpp.
QTEST_MAIN(TestSettingCustomizableRows)
#include "test_settingcustomizablerows.moc"
