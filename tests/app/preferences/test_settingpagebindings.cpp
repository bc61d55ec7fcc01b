// What the General, Window and Display pages write beyond a plain setter, over the real app state: each
// reported change's one event and whether it went out before or after the setting changed; the login item's
// failure toast; the choices the pickers offer.
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/preferences/SettingPageBindings.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/appstate/AppState.h"
#include "platform/autostart/LoginItem.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Each event with the setting under test as it stood when the event came.
class SettingAtEvent final : public Instrumentable
{
public:
    using Instrumentable::track;
    // Calls setting() inside the call itself, so settingThen holds the value at that instant and
    // shows whether the write came before or after the event. Absent properties are stored as an
    // empty map, and with no setting callback the text stays empty.
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        events.append({toString(name), properties.value_or(QVariantMap()), setting ? setting() : QString()});
    }

    struct Event
    {
        QString name;
        QVariantMap properties;
        QString settingThen;
    };
    std::function<QString()> setting;
    QList<Event> events;
};

using Write = std::function<void(AppState&, Instrumentable&)>;
using Read = std::function<QString(const AppState&)>;

// Gives boolean settings the same string form as enum settings, so one Read type and one QString
// column serve all rows.
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Functions travel in the data columns, which needs a metatype. The alias also keeps the comma in
// the function type away from the macro.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Read)

class TestSettingPageBindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Serves the comparisons of shown text, such as the Neutral label in choices(). It runs once,
    // before the first init().
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void init() { AppStateFixture::clearDefaults(); }

    void eventAndSetting_data()
    {
        // Each row pairs a write with the read of the same setting; atEvent differs from after
        // only where the event goes out first.
        QTest::addColumn<Write>("write");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("after");
        // The setting's value when the event went out: the old one (event first) or the new one.
        QTest::addColumn<QString>("atEvent");
        QTest::newRow("break auto-start: event first")
            << Write([](AppState& s, Instrumentable& i) { setBreakAutoStartFromSettings(s, i, true); })
            << Read([](const AppState& s) { return text(s.autoBreakMode()); }) << u"SetBreakAutoStart"_qs
            << QVariantMap{{u"enabled"_qs, true}} << u"true"_qs << u"false"_qs;
        // Starts on, since eventAndSetting() switches it on before the write. Turning it off is
        // thus a real change, and false at the event proves the setting came first.
        QTest::newRow("reflection prompt: setting first")
            << Write([](AppState& s, Instrumentable& i) { setReflectionPromptFromSettings(s, i, false); })
            << Read([](const AppState& s) { return text(s.showReflectionOnTaskEnd()); })
            << u"SetReflectionPrompt"_qs << QVariantMap{{u"enabled"_qs, false}} << u"false"_qs << u"false"_qs;
        QTest::newRow("sleep: setting first, the case name")
            << Write([](AppState& s, Instrumentable& i) {
                   setWhenMacGoesToSleepFromSettings(s, i, WhenMacGoesToSleepVariant::AbandonSession);
               })
            << Read([](const AppState& s) { return toString(s.whenMacGoesToSleepVariant()); })
            << u"MacosGoesToSleepSettings"_qs << QVariantMap{{u"variant"_qs, u"AbandonSession"_qs}}
            << u"AbandonSession"_qs << u"AbandonSession"_qs;
        QTest::newRow("minimise at start: setting first")
            << Write([](AppState& s, Instrumentable& i) { setMinimizeWindowFromSettings(s, i, true); })
            << Read([](const AppState& s) { return text(s.minimizeWindowWhenSessionStarts()); })
            << u"SetMinimizeWindowWhenSessionStarts"_qs << QVariantMap{{u"enabled"_qs, true}} << u"true"_qs
            << u"true"_qs;
        // The lambda takes disabled by value because it runs in eventAndSetting(), after this loop
        // has ended.
        for (const bool disabled : {true, false}) {
            QTest::addRow("animations %s: setting first", disabled ? "off" : "on")
                << Write([disabled](AppState& s, Instrumentable& i) {
                       // From the other value, so the write is a change.
                       s.setDisableAnimation(!disabled);
                       // The preparing write goes straight to the state and gets no recorder, so
                       // just this call accounts for the one event expected.
                       setDisableAnimationFromSettings(s, i, disabled);
                   })
                << Read([](const AppState& s) { return text(s.disableAnimation()); }) << u"SetAnimation"_qs
                << QVariantMap{{u"enabled"_qs, disabled}} << text(disabled) << text(disabled);
        }
    }

    void eventAndSetting()
    {
        QFETCH(Write, write);
        QFETCH(Read, read);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, after);
        QFETCH(QString, atEvent);
        AppStateFixture f;
        AppState& state = f.make();
        // The reflection prompt is on after the first run; the others are off.
        state.setShowReflectionOnTaskEnd(true);
        SettingAtEvent instr;
        instr.setting = [&state, read] { return read(state); };
        write(state, instr);
        QCOMPARE(read(state), after);
        // Catches a missing as well as a doubled event, and returns before events[0] is read from
        // an empty list.
        QCOMPARE(instr.events.size(), 1);
        QCOMPARE(instr.events[0].name, event);
        QCOMPARE(instr.events[0].properties, properties);
        // For the break auto-start row this is false although the read above gave true; a setter
        // that swapped the order would fail here alone.
        QCOMPARE(instr.events[0].settingThen, atEvent);
        // Stored: a new launch reads it.
        QCOMPARE(read(f.make()), after);
    }

    void exportRequestCoversEverything()
    {
        AppStateFixture f;
        AppState& state = f.make();
        requestExportFromSettings(state);
        QVERIFY(state.exportDataParams());
        QVERIFY(state.exportDataParams()->instrumentationSource ==
                UsageInstrumentation::Source::SettingGeneralViewButton);
        // An absent start and an absent end leave the range open on both sides, which is what
        // makes the export cover everything.
        QCOMPARE(state.exportDataParams()->dateRange.startDate, std::nullopt);
        QCOMPARE(state.exportDataParams()->dateRange.endDate, std::nullopt);
    }

    void launchAtLoginTellsAFailure()
    {
        // Switching this item off raises no toast, while switching it on fails with an error text.
        NullLoginItem loginItem;
        RecordingToastManager toasts;
        setLaunchAtLoginFromSettings(loginItem, toasts, false);
        QVERIFY(toasts.messages().isEmpty());
        setLaunchAtLoginFromSettings(loginItem, toasts, true);
        QCOMPARE(toasts.messages().size(), 1);
        // Asks the item for its error a second time and expects the toast to carry that text
        // unchanged, so the error must be the same on each call.
        QCOMPARE(toasts.messages()[0].message.text(), loginItem.setEnabled(true).error());
        QVERIFY(!loginItem.isEnabled());
    }

    void choices()
    {
        // Zero is included, so 0 to 15 makes 16 choices.
        QCOMPARE(dailyStreakTargetChoices().size(), 16);
        QCOMPARE(dailyStreakTargetChoices().first(), 0);
        QCOMPARE(dailyStreakTargetChoices().last(), 15);
        // QList equality compares position by position, so the order offered is fixed too. The
        // extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QVERIFY(showSuggestionChoices() == (QList<ShowSuggestionVariant>{ShowSuggestionVariant::All,
                                                                         ShowSuggestionVariant::ActiveProject,
                                                                         ShowSuggestionVariant::None}));
        QVERIFY(defaultMoodChoices() ==
                (QList<SessionTaskType>{SessionTaskType::endEarly, SessionTaskType::partialFocus,
                                        SessionTaskType::fullFocus}));
        QCOMPARE(whenMacGoesToSleepChoices().size(), 3);
        // The label without the arrow, and without the space its empty placeholder leaves.
        QCOMPARE(defaultMoodLabel(SessionTaskType::partialFocus), u"Neutral"_qs);
    }
};

QTEST_GUILESS_MAIN(TestSettingPageBindings)
#include "test_settingpagebindings.moc"
