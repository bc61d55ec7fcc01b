/*
 * Drives a typeahead over a short word list and checks what it calls, fetches, selects and shows
 * as focus, text, keys, hover and clicks reach it. Most tests build one fixture, whose callbacks
 * append to a shared list of strings, so the order of calls is checked along with their presence;
 * fetches and model builds have counters of their own. A typical test sets text and active state,
 * clears the list, makes one gesture and compares what was added. The clear button test builds a
 * bare typeahead instead, because it varies what the constructor receives.
 */
#include "FakeCursorManager.h"
#include "app/settings/AppStateFixture.h"

#include "app/input/Typeahead.h"
#include "app/settings/appstate/AppState.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Box = SuggestionBoxModel<QString>;

// A typeahead of words over the words that start with the query, its model built by the factory with the
// first item as default or not; every callback writes one line to `calls`.
struct TypeaheadFixture
{
    // The callbacks capture `this`, so the fixture must stay at the address where it was built.
    // Inside them the member has to be written `this->words`, because the plain name means the
    // constructor's parameter, which has been moved from.
    explicit TypeaheadFixture(bool firstItemAsDefault = false,
                              QStringList words = {u"ant"_qs, u"ape"_qs, u"axe"_qs, u"bee"_qs})
        : words(std::move(words))
    {
        // Comes before the app state is made, so that nothing an earlier test left in the defaults
        // can reach it.
        AppStateFixture::clearDefaults();
        state.make();
        TypeaheadOptions options;
        options.onEnter = [this](const QString& text) { calls << u"enter "_qs + text; };
        options.onBlur = [this](const QString& text) { calls << u"blur "_qs + text; };
        options.onTextChange = [this](const QString&) { calls << u"textChange"_qs; };
        Typeahead<QString>::Items items{
            .model =
                [this, firstItemAsDefault] {
                    // Counts each run of the factory, which is how modelIsBuiltOnce tells a reused
                    // model from a rebuilt one.
                    ++modelsBuilt;
                    return std::make_unique<Box>(
                        Box::SuggestionBoxModelParams{{}, firstItemAsDefault, cursor});
                },
            .onItemClick = [this](const QString& item) { calls << u"item "_qs + item; },
            .fetchItems =
                [this](const QString& query) {
                    ++fetches;
                    QStringList found;
                    // An empty query matches each word, since any string starts with the empty
                    // one: activating without text offers all four words, while "a" gives ant,
                    // ape, axe and "z" gives nothing.
                    for (const QString& word : this->words)
                        if (word.startsWith(query))
                            found << word;
                    return found;
                },
            .mapSuggestionToString =
                [this](const QString& item) {
                    // Leaves a trace so that becomingActive can show that this mapping is not
                    // called.
                    calls << u"map"_qs;
                    return item;
                },
        };
        // Starts with empty text and inactive. The members declared after this one are already
        // initialized here, since the constructor body runs last, so the callbacks may use them
        // from the start.
        typeahead = std::make_unique<Typeahead<QString>>(*state.appState, options, items, QString(), false);
        typeahead->setSyncActiveStateWithInputField(
            [this](bool active) { calls << (active ? u"focus"_qs : u"unfocus"_qs); });
    }

    AppState& appState() { return *state.appState; }
    Box& model() { return typeahead->model(); }

    // Declared before the typeahead, which is given a reference to the app state, and therefore
    // destroyed after it.
    AppStateFixture state;
    QStringList words;
    std::shared_ptr<FakeCursorManager> cursor = std::make_shared<FakeCursorManager>();
    std::unique_ptr<Typeahead<QString>> typeahead;
    QStringList calls;
    int fetches = 0;
    int modelsBuilt = 0;
};

} // namespace

class TestTypeahead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelIsBuiltOnce();
    void becomingActive();
    void refreshTriggers_data();
    void refreshTriggers();
    void keys_data();
    void keys();
    void enter_data();
    void enter();
    void hoverThenEnterChoosesTheHoveredRow();
    void clickChoosesOnceAndEndsTheInput();
    void blurEndsTheInputThenReports();
    void clearButtonShowsOnlyWhenActiveWithText_data();
    void clearButtonShowsOnlyWhenActiveWithText();
    void disappearingEmptiesTheModel();
};

// Goes through activation, a text change, deactivation and appearing again, and expects a single
// factory run for all of them.
void TestTypeahead::modelIsBuiltOnce()
{
    TypeaheadFixture f;
    f.typeahead->setIsActive(true);
    f.typeahead->setText(u"a"_qs);
    f.typeahead->setIsActive(false);
    f.typeahead->onAppear();
    QCOMPARE(f.modelsBuilt, 1);
}

void TestTypeahead::becomingActive()
{
    TypeaheadFixture f;
    // Text set while inactive fetches nothing; the query waits for the activation below.
    f.typeahead->setText(u"a"_qs);
    QCOMPARE(f.fetches, 0);
    QSignalSpy shown(f.typeahead.get(), &TypeaheadBase::popoverShownChanged);
    f.typeahead->setIsActive(true);
    // Shortcuts off, the keyboard asked for, the suggestions of the current text at once.
    QVERIFY(f.appState().temporarilyDisableKeyboardShortcut());
    QCOMPARE(f.calls, QStringList{u"focus"_qs});
    QCOMPARE(f.fetches, 1);
    QCOMPARE(f.model().items(), (QStringList{u"ant"_qs, u"ape"_qs, u"axe"_qs}));
    QVERIFY(f.typeahead->popoverShown());
    // A text with no suggestions takes the popover away.
    f.typeahead->setText(u"z"_qs);
    QVERIFY(!f.typeahead->popoverShown());
    // One change for the popover opening with three matches and one for it closing on "z".
    // Deactivation comes after this count.
    QCOMPARE(shown.count(), 2);

    f.typeahead->setIsActive(false);
    QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());
    QCOMPARE(f.calls.last(), u"unfocus"_qs);
    QVERIFY(f.model().items().isEmpty());
    QCOMPARE(f.model().selectedIndex(), -1);
    // Neither kept callback is ever called.
    QVERIFY(!f.calls.contains(u"textChange"_qs));
    QVERIFY(!f.calls.contains(u"map"_qs));
}

void TestTypeahead::refreshTriggers_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("fetches");
    QTest::addColumn<bool>("popoverShown");
    // The field's edit report and the change of the text each refresh.
    QTest::newRow("active: a keystroke refreshes twice") << true << 2 << true;
    QTest::newRow("inactive: only the edit report, no popover") << false << 1 << false;
}

void TestTypeahead::refreshTriggers()
{
    QFETCH(bool, active);
    QFETCH(int, fetches);
    QFETCH(bool, popoverShown);
    TypeaheadFixture f;
    f.typeahead->setIsActive(active);
    // Activation fetches by itself, so the baseline is taken after it and only the keystroke is
    // counted.
    const int before = f.fetches;
    // What the field does on a keystroke: reports the edit, then writes the text.
    f.typeahead->handleFieldEdit(u"a"_qs);
    f.typeahead->setText(u"a"_qs);
    QCOMPARE(f.fetches - before, fetches);
    QCOMPARE(f.typeahead->popoverShown(), popoverShown);
}

// `selected` and `consumed` hold one entry for each letter of `keys`. With "a" typed the rows are
// 0 to 2, and -1 means no selection.
void TestTypeahead::keys_data()
{
    QTest::addColumn<bool>("firstItemAsDefault");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys"); // D for Down, U for Up
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<bool>>("consumed");
    QTest::newRow("from -1, Down walks the rows and back to none")
        << false << u"a"_qs << u"DDDD"_qs << QList<int>{0, 1, 2, -1} << QList<bool>{true, true, true, true};
    QTest::newRow("from -1, Up selects the last row")
        << false << u"a"_qs << u"U"_qs << QList<int>{2} << QList<bool>{true};
    QTest::newRow("from -1, Down then Up goes back to none")
        << false << u"a"_qs << u"DU"_qs << QList<int>{0, -1} << QList<bool>{true, true};
    // Here Down skips the empty selection: from row 2 it goes to 0, where the same step without a
    // default row gives -1. Up from 0 still passes through -1.
    QTest::newRow("from 0, Down walks on and wraps to the first")
        << true << u"a"_qs << u"DDD"_qs << QList<int>{1, 2, 0} << QList<bool>{true, true, true};
    QTest::newRow("from 0, Up goes to none, then to the last")
        << true << u"a"_qs << u"UU"_qs << QList<int>{-1, 2} << QList<bool>{true, true};
    // The model leaves a step inside a one-row list to the field, which then moves its caret.
    QTest::newRow("one row: Down selects it, the key goes on to the field")
        << false << u"b"_qs << u"D"_qs << QList<int>{0} << QList<bool>{false};
}

void TestTypeahead::keys()
{
    QFETCH(bool, firstItemAsDefault);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QList<int>, selected);
    QFETCH(QList<bool>, consumed);
    TypeaheadFixture f(firstItemAsDefault);
    f.typeahead->setText(typed);
    f.typeahead->setIsActive(true);
    // Checks the starting point first, since the expected steps only make sense from 0 or -1.
    QCOMPARE(f.model().selectedIndex(), firstItemAsDefault ? 0 : -1);
    QList<int> seen;
    QList<bool> answers;
    for (QChar key : keys) {
        // Any letter but D counts as Up. The answer tells whether the typeahead consumed the key;
        // the selection is read after it, so both lists advance together.
        answers << (key == u'D' ? f.typeahead->handleDownKey() : f.typeahead->handleUpKey());
        seen << f.model().selectedIndex();
    }
    QCOMPARE(seen, selected);
    QCOMPARE(answers, consumed);
}

// `calls` holds only the choice itself; the test adds the closing "unfocus" to each row.
void TestTypeahead::enter_data()
{
    QTest::addColumn<bool>("firstItemAsDefault");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("text");
    QTest::newRow("no suggestions: the typed text")
        << false << u"zz"_qs << 0 << QStringList{u"enter zz"_qs} << u"zz"_qs;
    QTest::newRow("suggestions, none selected: the typed text")
        << false << u"a"_qs << 0 << QStringList{u"enter a"_qs} << u"a"_qs;
    // Two Downs from -1 go to 0 and then 1, which is "ape". The text stays "a", as choosing a row
    // does not write it into the field.
    QTest::newRow("the selected row, text left as it was")
        << false << u"a"_qs << 2 << QStringList{u"item ape"_qs} << u"a"_qs;
    QTest::newRow("first row by default") << true << u"a"_qs << 0 << QStringList{u"item ant"_qs} << u"a"_qs;
}

void TestTypeahead::enter()
{
    QFETCH(bool, firstItemAsDefault);
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QStringList, calls);
    QFETCH(QString, text);
    TypeaheadFixture f(firstItemAsDefault);
    f.typeahead->setIsActive(true);
    f.typeahead->setText(typed);
    for (int i = 0; i < downs; ++i)
        f.typeahead->handleDownKey();
    // Drops the "focus" line left by the activation, so that the comparison covers Enter alone.
    f.calls.clear();
    // The field passes what it shows, which may be ahead of the text.
    QVERIFY(f.typeahead->handleEnterKey(typed));
    // Enter reports the choice first and gives up the focus after it.
    calls << u"unfocus"_qs;
    QCOMPARE(f.calls, calls);
    QCOMPARE(f.typeahead->text(), text);
    QVERIFY(!f.typeahead->isActive());
    QVERIFY(!f.typeahead->popoverShown());
    QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());
    QVERIFY(f.model().items().isEmpty());
}

void TestTypeahead::hoverThenEnterChoosesTheHoveredRow()
{
    TypeaheadFixture f;
    f.typeahead->setText(u"a"_qs);
    f.typeahead->setIsActive(true);
    // Every hover selects, pointer hidden or not: leaving row 0 reports 0, entering row 2 reports 2.
    f.typeahead->hoverItem(0);
    f.typeahead->hoverItem(2);
    // The last hover wins: row 2 is "axe", which Enter must then choose over the typed "a".
    QCOMPARE(f.model().selectedIndex(), 2);
    f.calls.clear();
    f.typeahead->handleEnterKey(u"a"_qs);
    QCOMPARE(f.calls.first(), u"item axe"_qs);
}

void TestTypeahead::clickChoosesOnceAndEndsTheInput()
{
    TypeaheadFixture f;
    f.typeahead->setText(u"a"_qs);
    f.typeahead->setIsActive(true);
    // Watches from after the activation, so the single change counted below is the one to
    // inactive.
    QSignalSpy active(f.typeahead.get(), &TypeaheadBase::isActiveChanged);
    f.calls.clear();
    f.typeahead->clickItem(1);
    // The chosen item is reported once, before the focus goes.
    QCOMPARE(f.calls, (QStringList{u"item ape"_qs, u"unfocus"_qs}));
    QCOMPARE(active.count(), 1);
    QVERIFY(!f.typeahead->isActive());
    QVERIFY(!f.typeahead->popoverShown());
    QVERIFY(f.model().items().isEmpty());
    QCOMPARE(f.typeahead->text(), u"a"_qs);
}

void TestTypeahead::blurEndsTheInputThenReports()
{
    TypeaheadFixture f;
    // Focus on the field is enough to activate; no setIsActive call is needed.
    f.typeahead->handleFocus();
    QVERIFY(f.typeahead->isActive());
    f.typeahead->setText(u"ap"_qs);
    f.calls.clear();
    f.typeahead->handleBlur();
    // The order is the reverse of Enter's: the input is ended first, and the blur callback then
    // gets the text as it stands.
    QCOMPARE(f.calls, (QStringList{u"unfocus"_qs, u"blur ap"_qs}));
    QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());
    QVERIFY(!f.typeahead->popoverShown());
}

// The button needs permission, activity and text together. The first row has all three, and each
// later row takes away one.
void TestTypeahead::clearButtonShowsOnlyWhenActiveWithText_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("active with text") << true << true << u"a"_qs << true;
    QTest::newRow("inactive") << true << false << u"a"_qs << false;
    QTest::newRow("empty") << true << true << QString() << false;
    QTest::newRow("not allowed") << false << true << u"a"_qs << false;
}

void TestTypeahead::clearButtonShowsOnlyWhenActiveWithText()
{
    QFETCH(bool, allowed);
    QFETCH(bool, active);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    AppStateFixture state;
    state.make();
    TypeaheadOptions options;
    // Options are passed at construction, so the value is set before the typeahead is built.
    options.renderClearText = allowed;
    Typeahead<QString> typeahead(
        *state.appState, options,
        {.model = [] { return std::make_unique<Box>(Box::SuggestionBoxModelParams{}); },
         .onItemClick = {},
         .fetchItems = [](const QString&) { return QStringList(); }},
        text, active);
    QCOMPARE(typeahead.showXButton(), shown);
}

void TestTypeahead::disappearingEmptiesTheModel()
{
    TypeaheadFixture f;
    f.typeahead->setText(u"a"_qs);
    f.typeahead->setIsActive(true);
    f.typeahead->handleDownKey();
    // Disappearing does not end the activity, which is why the later onAppear finds the typeahead
    // active and fetches again.
    f.typeahead->onDisappear();
    QVERIFY(f.model().items().isEmpty());
    QCOMPARE(f.model().selectedIndex(), -1);
    // Appearing again while active fetches anew and blocks the shortcuts again.
    f.appState().setTemporarilyDisableKeyboardShortcut(false);
    // The flag was cleared by hand just before, so finding it set afterwards proves that onAppear
    // set it.
    f.typeahead->onAppear();
    QVERIFY(f.appState().temporarilyDisableKeyboardShortcut());
    QCOMPARE(f.model().items().size(), 3);
}

// Runs on a core application without a GUI. The generated moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTypeahead)
#include "test_typeahead.moc"
