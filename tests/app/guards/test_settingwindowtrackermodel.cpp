/*
 * Checks that what the user changes on the window-tracker page is what the next launch reads back.
 * Before each test the defaults are cleared and the helpers rebuilt; the test then calls make()
 * for an app state with a model on top and works the model through its setters. Calling make() on
 * the app-state fixture again stands for a new launch, as it reads the rules and the switch from
 * the defaults afresh. Tests of unreadable data must therefore write their bytes to the shared
 * defaults before make().
 */
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/guards/SettingWindowTrackerModel.h"
#include "app/model/FixedProjectService.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/PrefKey.h"
#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/UserDefaults.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace kairu;
using namespace kairu::test;

namespace {

// The id doubles as the title, so a test can name a category by one word and compare it by id.
Project category(const QString& id)
{
    Project p;
    p.id = id;
    p.title = id;
    return p;
}

// Notes, with each event, the switch's stored value at the time it was sent.
class SwitchRecorder final : public Instrumentable
{
public:
    // Takes the pointer itself by reference, not the app state: the recorder is created in init(),
    // before make() builds the app state, and has to follow each replacement.
    explicit SwitchRecorder(const std::unique_ptr<AppState>& state) : m_state(state) {}
    using Instrumentable::track;
    // The using line above keeps the base's own overloads of track visible, which this override
    // would otherwise hide.
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        // The switch is read here, during the call, because a later look could not tell whether
        // the event or the store came first. Absent properties are noted as an empty map.
        events.append({name, properties.value_or(QVariantMap()), m_state->enableWindowTracker()});
    }
    struct Event
    {
        UsageInstrumentation::EventName name;
        QVariantMap properties;
        bool storedWhenSent;
    };
    QList<Event> events;

private:
    const std::unique_ptr<AppState>& m_state;
};

} // namespace

// The window-tracker page's model over a real app state and its defaults store: composing and adding rules,
// deleting, reordering, the switch, and stored rules that do not read.
class TestSettingWindowTrackerModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppStateFixture> m_state;
    std::unique_ptr<testing::FixedProjectService> m_projects;
    std::unique_ptr<RecordingToastManager> m_toasts;
    std::unique_ptr<SwitchRecorder> m_instr;
    // Declared last, so it is also destroyed first, before the projects, toasts and recorder it
    // was given.
    std::unique_ptr<SettingWindowTrackerModel> m_model;

    // Builds a fresh app state from the defaults and a model on it. The returned reference is good
    // only until the next make() or cleanup().
    SettingWindowTrackerModel& make()
    {
        // The old model goes first, because it was given the app state that the next line
        // replaces.
        m_model.reset();
        m_state->make();
        m_model = std::make_unique<SettingWindowTrackerModel>(SettingWindowTrackerModel::Services{
            *m_state->appState, *m_projects, [] { return category("work"); }, *m_toasts, *m_instr});
        return *m_model;
    }
    static QStringList keywords(const QList<WindowTrackerCombination>& rules)
    {
        QStringList out;
        for (const WindowTrackerCombination& rule : rules)
            out.append(rule.keyword);
        return out;
    }
    // Gives the message's source, such as "$window_tracker_added", so the checks do not depend on
    // translated text.
    QStringList toastMessages() const
    {
        QStringList out;
        for (const ToastMessage& toast : m_toasts->messages())
            out.append(toast.message.source());
        return out;
    }
    // Sets only the title, so the rules take the intention and category that the model holds at
    // the time. The toasts are cleared at the end, and a test then sees only those of its own
    // steps.
    void addRules(const QStringList& keywordsToAdd)
    {
        for (const QString& keyword : keywordsToAdd) {
            m_model->setWindowTitle(keyword);
            m_model->handleSubmit();
        }
        m_toasts->clear();
    }
    // A missing key gives an empty array here, so tests that need to know whether a key exists ask
    // for isValid() instead.
    QByteArray stored(const QString& key) const { return Defaults::standard()->object(key).toByteArray(); }

private Q_SLOTS:
    void init()
    {
        // The defaults are shared by the whole process. Without this, rules stored by one test or
        // data row would turn up in the next.
        AppStateFixture::clearDefaults();
        m_state = std::make_unique<AppStateFixture>();
        m_projects = std::make_unique<testing::FixedProjectService>(
            QList<Project>{category("work"), category("read")}, category("work"));
        m_toasts = std::make_unique<RecordingToastManager>();
        m_instr = std::make_unique<SwitchRecorder>(m_state->appState);
    }
    void cleanup()
    {
        // The model is dropped before the fixture that owns its app state.
        m_model.reset();
        m_state.reset();
    }

    void aRuleIsKeptByIdAndComparedWhole()
    {
        const WindowTrackerCombination a = WindowTrackerCombination::make("Mail", "answer mail", "work");
        QVERIFY(!QUuid::fromString(a.id).isNull());
        // fromString() also accepts braces and capital letters, so the round trip is what pins the
        // id to the plain form.
        QCOMPARE(a.id, QUuid::fromString(a.id).toString(QUuid::WithoutBraces));
        QVERIFY(a.id != WindowTrackerCombination::make("Mail", "answer mail", "work").id);
        // The copy keeps the id and differs only in its category. It is unequal but hashes the
        // same, which a hash container allows: equal rules must share a hash, while unequal ones
        // are told apart by comparison.
        WindowTrackerCombination b = a;
        b.windowTrackerSuggestion.projectId = "read";
        QVERIFY(a != b);
        QCOMPARE(qHash(a), qHash(b));
    }

    void submit_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("intention");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << ""
                               << "write" << false << "$keyword_cant_be_empty";
        // Spaces and a tab count as empty, though the rejected text itself stays in the field as
        // typed.
        QTest::newRow("blank") << "  \t"
                               << "write" << false << "$keyword_cant_be_empty";
        QTest::newRow("with intention") << "Docs"
                                        << "write the report" << true << "$window_tracker_added";
        // The spaces around the word are stored too: the keyword is compared with " Mail " exactly
        // as entered.
        QTest::newRow("without intention, case kept") << " Mail "
                                                      << "" << true << "$window_tracker_added";
    }
    void submit()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, intention);
        QFETCH(bool, added);
        QFETCH(QString, toast);
        SettingWindowTrackerModel& model = make();
        // With one rule already there, a rejected submit must leave the list at one and an
        // accepted one must add the new rule at the end.
        addRules({"First"});
        model.setWindowTitle(keyword);
        model.setIntention(intention);
        model.setProject(category("read"));
        // Created after addRules(), whose own submit would otherwise be counted as well.
        QSignalSpy focus(&model, &SettingWindowTrackerModel::focusKeywordField);
        model.handleSubmit();
        QCOMPARE(toastMessages(), QStringList{toast});
        QCOMPARE(focus.count(), 1);
        // The category outlives the submit, accepted or not, while the title and the intention are
        // emptied only when the rule was added.
        QCOMPARE(model.project().id, QStringLiteral("read"));
        if (!added) {
            QCOMPARE(keywords(model.rules()), QStringList{"First"});
            QCOMPARE(model.windowTitle(), keyword);
            QCOMPARE(model.intention(), intention);
            return;
        }
        QCOMPARE(model.rules().size(), 2);
        const WindowTrackerCombination rule = model.rules().last();
        QCOMPARE(rule.keyword, keyword);
        QVERIFY(rule.windowTrackerSuggestion == (WindowTrackerSuggestion{intention, "read"}));
        QVERIFY(model.windowTitle().isEmpty());
        QVERIFY(model.intention().isEmpty());
        // Stored at once, as a new launch reads it.
        m_model.reset();
        m_state->make();
        QVERIFY(m_state->appState->windowTrackers().last() == rule);
        // Looks at the raw bytes, since reading back through the same code would not notice a
        // renamed key.
        QVERIFY(stored(PrefKey::windowTrackers).contains("\"window_tracker_suggestion\""));
    }

    void aNewPageStartsWithTheActiveCategory()
    {
        SettingWindowTrackerModel& model = make();
        QCOMPARE(model.project().id, QStringLiteral("work"));
        QVERIFY(model.windowTitle().isEmpty() && model.selectedItem().isEmpty());
    }

    void aHistorySuggestionAlsoSetsTheCategory()
    {
        SettingWindowTrackerModel& model = make();
        // One call fills in both the intention and the category; only the title is still needed
        // for a complete rule.
        model.pickHistorySuggestion("read the paper", category("read"));
        model.setWindowTitle("Reader");
        model.handleSubmit();
        QVERIFY(model.rules().last().windowTrackerSuggestion ==
                (WindowTrackerSuggestion{"read the paper", "read"}));
        QCOMPARE(model.project().id, QStringLiteral("read"));
    }

    void aRuleOfAGoneCategoryShowsTheActiveOne()
    {
        SettingWindowTrackerModel& model = make();
        model.setProject(category("gone"));
        addRules({"Old"});
        // "gone" is not among the two categories of the project service, so the active one,
        // "work", is shown instead. The rule itself keeps the id it was stored with.
        QCOMPARE(model.projectOf(model.rules().first()).id, QStringLiteral("work"));
        QCOMPARE(model.rules().first().windowTrackerSuggestion.projectId, QStringLiteral("gone"));
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("bySelection");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("three selected") << true << QList<int>{0, 2, 3} << QStringList{"b", "e"};
        QTest::newRow("all selected") << true << QList<int>{0, 1, 2, 3, 4} << QStringList{};
        QTest::newRow("nothing selected") << true << QList<int>{} << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("a row's own button") << false << QList<int>{1} << QStringList{"a", "c", "d", "e"};
    }
    void deleting()
    {
        QFETCH(bool, bySelection);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, rest);
        SettingWindowTrackerModel& model = make();
        addRules({"a", "b", "c", "d", "e"});
        // The rows are turned into ids before anything is deleted, since row numbers shift with
        // each removal.
        QSet<QString> ids;
        for (int row : rows)
            ids.insert(model.rules().at(row).id);
        if (bySelection) {
            model.setSelectedItem(ids);
            model.deleteSelection();
        } else {
            // Row 4, "e", is selected while another row's button is used: "e" must stay in the
            // list, yet the selection is expected to be empty afterwards.
            model.setSelectedItem({model.rules().at(4).id});
            model.handleDelete(ids.values());
        }
        QCOMPARE(keywords(model.rules()), rest);
        QVERIFY(model.selectedItem().isEmpty());
        m_state->make();
        QCOMPARE(keywords(m_state->appState->windowTrackers()), rest);
    }

    void moving_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        // A gap in the list as it stands before the move, from 0 for the top to 4 for the end of
        // four rules.
        QTest::addColumn<int>("destination");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("the last to the top") << QList<int>{3} << 0 << QStringList{"d", "a", "b", "c"};
        QTest::newRow("the first to the end") << QList<int>{0} << 4 << QStringList{"b", "c", "d", "a"};
        // Gap 2 lies between b and c. Taking out a and d leaves b and c, and the two go in between
        // them in list order, not in the order 3, 0 in which they were given: b, a, d, c.
        QTest::newRow("two apart, kept in order") << QList<int>{3, 0} << 2 << QStringList{"b", "a", "d", "c"};
        // Gap 2 is directly behind b, which is row 1, so nothing changes.
        QTest::newRow("onto itself") << QList<int>{1} << 2 << QStringList{"a", "b", "c", "d"};
    }
    void moving()
    {
        QFETCH(QList<int>, offsets);
        QFETCH(int, destination);
        QFETCH(QStringList, order);
        SettingWindowTrackerModel& model = make();
        addRules({"a", "b", "c", "d"});
        model.move(offsets, destination);
        QCOMPARE(keywords(model.rules()), order);
        // The order a new launch reads is the order the tracker tries the rules in.
        m_state->make();
        QCOMPARE(keywords(m_state->appState->windowTrackers()), order);
    }

    void theSwitchReportsBeforeItStores_data()
    {
        QTest::addColumn<bool>("value");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void theSwitchReportsBeforeItStores()
    {
        QFETCH(bool, value);
        SettingWindowTrackerModel& model = make();
        // Stores the opposite value first, past the model, so that the value seen at the time of
        // the event shows whether it was sent before storing. This direct call must not send an
        // event of its own.
        m_state->appState->setEnableWindowTracker(!value);
        model.setEnableWindowTracker(value);
        QCOMPARE(m_instr->events.size(), 1);
        QVERIFY(m_instr->events.first().name == UsageInstrumentation::EventName::SetWindowTracker);
        QCOMPARE(m_instr->events.first().properties, (QVariantMap{{"enabled", value}}));
        QCOMPARE(m_instr->events.first().storedWhenSent, !value);
        QCOMPARE(model.enableWindowTracker(), value);
        m_state->make();
        QCOMPARE(m_state->appState->enableWindowTracker(), value);
    }

    void storedRulesThatDoNotRead_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("kept");
        const QByteArray good =
            R"({"id":"1","keyword":"Mail","window_tracker_suggestion":{"intention":"i","project_id":"work"}})";
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << QStringList{};
        QTest::newRow("not a list") << QByteArray(R"({"id":"1"})") << QStringList{};
        // Only the incomplete rule is dropped. Here the bad one comes last and in the next row
        // first, so a good rule is kept on either side of it.
        QTest::newRow("one rule lacks a key")
            << QByteArray("[" + good + R"(,{"id":"2","keyword":"Docs"}])") << QStringList{"Mail"};
        QTest::newRow("one rule has a wrong type")
            << QByteArray(
                   R"([{"id":2,"keyword":"X","window_tracker_suggestion":{"intention":"","project_id":""}},)" +
                   good + "]")
            << QStringList{"Mail"};
    }
    void storedRulesThatDoNotRead()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, kept);
        // Written before make(), because the app state has to find these bytes when it is built.
        QVERIFY(Defaults::standard()->setData(PrefKey::windowTrackers, data));
        SettingWindowTrackerModel& model = make();
        QCOMPARE(keywords(model.rules()), kept);
        // Nothing is written before the user changes the list.
        QCOMPARE(stored(PrefKey::windowTrackers), data);
        QVERIFY(!Defaults::standard()->object(PrefKey::windowTrackersBackup).isValid());
        // The first change replaces the stored list, so the original bytes must be under the
        // backup key by then, including the rules that could not be read.
        addRules({"New"});
        QCOMPARE(stored(PrefKey::windowTrackersBackup), data);
        m_state->make();
        QCOMPARE(keywords(m_state->appState->windowTrackers()), kept + QStringList{"New"});
        // Set aside once: a later change leaves what was set aside alone.
        QVERIFY(Defaults::standard()->setData(PrefKey::windowTrackersBackup, "kept"));
        // This launch reads the list written by the change above, which is whole, so the next
        // change has nothing to set aside and must not touch the backup.
        make();
        addRules({"Later"});
        QCOMPARE(stored(PrefKey::windowTrackersBackup), QByteArray("kept"));
    }

    // Each damaged list is copied under a key of its own before the list is replaced, never over an earlier
    // copy; while no copy can be stored (here the settings have no room for it), the damaged list stays.
    void damagedRulesAreCopiedBeforeTheyAreReplaced_data()
    {
        QTest::addColumn<QList<QByteArray>>("earlierCopies");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("copyKey");
        // Cut off after the first key, so it cannot be read as JSON, and 256 KiB long so that in
        // the row without room a second copy does not fit.
        const QByteArray damaged = "[{\"id\":" + QByteArray(256 * 1024, 'x');
        QTest::newRow("first copy") << QList<QByteArray>{} << true << "windowTrackers.bak";
        QTest::newRow("an earlier copy stays")
            << QList<QByteArray>{"earlier"} << true << "windowTrackers.bak.2";
        QTest::newRow("two earlier copies stay")
            << QList<QByteArray>{"earlier", "later"} << true << "windowTrackers.bak.3";
        // The damaged bytes are already under the first key, so that copy serves and no second key
        // is expected.
        QTest::newRow("the same bytes set aside before")
            << QList<QByteArray>{damaged} << true << "windowTrackers.bak";
        QTest::newRow("no room for the copy") << QList<QByteArray>{} << false << "windowTrackers.bak";
    }
    void damagedRulesAreCopiedBeforeTheyAreReplaced()
    {
        QFETCH(QList<QByteArray>, earlierCopies);
        QFETCH(bool, room);
        QFETCH(QString, copyKey);
        const QByteArray damaged = "[{\"id\":" + QByteArray(256 * 1024, 'x');
        // Gives the key of the copy at an index: 0 is the plain backup key, 1 ends in ".2" and 2
        // in ".3".
        const auto copyAt = [](qsizetype i) {
            return i == 0 ? QString(PrefKey::windowTrackersBackup)
                          : PrefKey::windowTrackersBackup + QStringLiteral(".%1").arg(i + 1);
        };
        const std::shared_ptr<UserDefaults> defaults = Defaults::standard();
        QVERIFY(defaults->setData(PrefKey::windowTrackers, damaged));
        for (qsizetype i = 0; i < earlierCopies.size(); ++i)
            QVERIFY(defaults->setData(copyAt(i), earlierCopies[i]));
        const QString filler = QStringLiteral("filler");
        if (!room) {
            // Just under what a reader accepts: the list can shrink, a copy of it cannot be added.
            QVERIFY(defaults->flush());
            // The flush above puts the damaged list into the file, so the size measured here
            // already counts it.
            const qint64 free = defaultsfile::kLargestDomainBytes - QFileInfo(defaults->filePath()).size();
            // The 3/4 allows for data that grows by a third in the file, as base64 text does. The
            // filler then takes all but about 100 KiB, too little for another copy of the 256 KiB
            // list.
            QVERIFY(defaults->setData(filler, QByteArray((free - 100 * 1024) * 3 / 4, 'f')));
        }
        SettingWindowTrackerModel& model = make();
        addRules({"New"});
        // The page shows the new rule in each row, even where the list could not be stored.
        QCOMPARE(keywords(model.rules()), QStringList{"New"});
        QVERIFY(defaults->flush());
        for (qsizetype i = 0; i < earlierCopies.size(); ++i)
            QCOMPARE(stored(copyAt(i)), earlierCopies[i]);
        if (!room) {
            // Without a copy the stored list must stay byte for byte, so the new rule lives only
            // in the model for now.
            QCOMPARE(stored(PrefKey::windowTrackers), damaged);
            QVERIFY(!defaults->object(copyKey).isValid());
            // With room again, the next change copies the list and only then replaces it.
            QVERIFY(defaults->removeObject(filler));
            // This change writes the model's whole list, so "New", which could not be stored
            // before, is saved together with "Later".
            addRules({"Later"});
            QVERIFY(defaults->flush());
        }
        QCOMPARE(stored(copyKey), damaged);
        // Collects every backup key, numbered or not, so that a copy under an unexpected number is
        // noticed too.
        const QStringList copies = defaults->dictionaryRepresentation().keys().filter(
            QRegularExpression(QStringLiteral("^windowTrackers\\.bak(\\.\\d+)?$")));
        // If the expected key is the next free one, a copy was added: two earlier copies and
        // ".bak.3" make three. With the same bytes set aside before, the next free key would be
        // ".bak.2", so the count stays at one.
        QCOMPARE(copies.size(),
                 copyKey == copyAt(earlierCopies.size()) ? earlierCopies.size() + 1 : earlierCopies.size());
        m_state->make();
        QCOMPARE(keywords(m_state->appState->windowTrackers()),
                 (room ? QStringList{"New"} : QStringList{"New", "Later"}));
    }

    void aResetValueIsNotDamage()
    {
        // A string without text under the key counts as no rules rather than as damage, so the
        // first change makes no copy.
        Defaults::standard()->setString(PrefKey::windowTrackers, QString());
        SettingWindowTrackerModel& model = make();
        QVERIFY(model.rules().isEmpty());
        addRules({"a"});
        QVERIFY(!Defaults::standard()->object(PrefKey::windowTrackersBackup).isValid());
    }
};

// Runs on a QCoreApplication without a display. The include below brings in the moc code, which a
// Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestSettingWindowTrackerModel)
#include "test_settingwindowtrackermodel.moc"
