// The Profile page's rules: the one-line descriptions of rule trees, the row tints, the examples, the default
// profile's summary and rows; adding a profile over the real event log, profile store and app state in a
// temporary folder, including a commit the store refuses.
#include "app/model/Localization.h"
#include "app/model/project/SettingColorTheme.h"
#include "app/preferences/ProfileListModel.h"
#include "app/sync/CommitFixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Small builders make rules, groups and profiles, which the tests either describe directly or put
// into the fixture's store to see what ProfileListModel derives from them: rows, tints, the
// examples switch and the default profile's summary. Adding a profile runs through the real
// repository, and the tests then compare the log, the store, the opened sheet and the toasts with
// one another. The model is built over the fixture's services, so the fixture is created before it
// and destroyed after it in each test.
StringConditionPayload rule(SessionQueryProperty property, MatchType matchType, const QString& query)
{
    return StringConditionPayload{.id = u"r-"_qs + query,
                                  .type = STRING_CONDITION_TYPE,
                                  .property = property,
                                  .matchType = matchType,
                                  .query = query,
                                  .caseSensitive = false};
}

// A rule on the session's intention text, with the query taken as one piece whatever it contains.
StringConditionPayload intention(MatchType matchType, const QString& query)
{
    return rule(SessionQueryProperty::intention, matchType, query);
}

// A rule on categories; the query is a comma-separated list, and the description shows how many
// entries it has.
StringConditionPayload categories(const QString& query)
{
    return rule(SessionQueryProperty::project, MatchType::in, query);
}

// Nested groups all get the same id "g", which is enough for the descriptions, since their
// expected texts contain no ids.
LogicalConditionPayload group(LogicalOperator op, const QList<Condition>& children)
{
    return LogicalConditionPayload{
        .id = u"g"_qs, .type = LOGICAL_CONDITION_TYPE, .logicalOperator = op, .conditions = children};
}

// Leaving out the tree gives an empty And group; pass std::nullopt for a profile with no tree at
// all.
Profile profile(const QString& id, const QString& name,
                std::optional<LogicalConditionPayload> tree = group(LogicalOperator::and_, {}))
{
    Profile p;
    p.id = id;
    p.name = name;
    p.condition = std::move(tree);
    return p;
}

// The default profile has no tree, and session duration is the only override a caller can give it.
Profile storedDefault(std::optional<qint64> sessionDuration = std::nullopt)
{
    Profile p = profile(Profile::DEFAULT_KEY, u"Default"_qs, std::nullopt);
    p.setting.sessionDuration = sessionDuration;
    return p;
}

// Matches upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits, so an id in lower case or in
// braces fails. The expression is built once and shared by reference.
const QRegularExpression& uuidForm()
{
    static const QRegularExpression form(
        u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs);
    return form;
}

} // namespace

// Needed for the Profile column; Qt then handles the QList<Profile> column of summary_data() by
// itself.
Q_DECLARE_METATYPE(kairu::Profile)

class TestProfileListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts below are the translated ones, such as "New profile", so the translations
    // must be in place before the first test.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void init()
    {
        m_f = std::make_unique<CommitFixture>();
        m_model = std::make_unique<ProfileListModel>(ProfileListModel::Services{
            *m_f->settingModelContainer, m_f->repository, m_f->appState, m_f->toasts});
    }
    void cleanup()
    {
        m_model.reset();
        m_f.reset();
    }

    void description_data();
    void description();
    void tints_data();
    void tints();
    void examples_data();
    void examples();
    void summary_data();
    void summary();
    void defaultProfileIsNeverARow_data();
    void defaultProfileIsNeverARow();
    void followsTheStore();
    void rowsOpenTheEditor();
    void addCommitsOneProfileAndOpensTheEditor_data();
    void addCommitsOneProfileAndOpensTheEditor();
    void twoAddsGiveTwoProfilesOfOneName();
    void refusedAddToastsAndOpensNothing();

private:
    // Writes each row as name@position, for example "Reading@0", so one comparison covers names,
    // order and positions.
    QStringList rowNames() const
    {
        QStringList names;
        for (const ProfileListModel::Row& row : m_model->items())
            names << row.profile.name + u'@' + QString::number(row.position);
        return names;
    }

    std::unique_ptr<CommitFixture> m_f;
    std::unique_ptr<ProfileListModel> m_model;
};

void TestProfileListModel::description_data()
{
    QTest::addColumn<Profile>("subject");
    QTest::addColumn<QString>("expected");
    using L = LogicalOperator;
    using M = MatchType;
    // No tree gives an empty text, while an empty root still names its operator and shows empty
    // brackets.
    QTest::newRow("no tree") << profile(u"p"_qs, u"P"_qs, std::nullopt) << QString();
    QTest::newRow("empty root") << profile(u"p"_qs, u"P"_qs) << u"And ()"_qs;
    const std::pair<M, QString> matchTypes[] = {{M::startsWith, u"startsWith"_qs},
                                                {M::endsWith, u"endsWith"_qs},
                                                {M::contains, u"contains"_qs},
                                                {M::equal, u"equal"_qs},
                                                {M::in, u"in"_qs}};
    // The query holds a comma on purpose: in an intention rule "Deep Work, 2" is printed whole and
    // not split into a list.
    for (const auto& [matchType, name] : matchTypes)
        QTest::addRow("intention %s", qPrintable(name))
            << profile(u"p"_qs, u"P"_qs, group(L::or_, {intention(matchType, u"Deep Work, 2"_qs)}))
            << u"Or (Intention "_qs + name + u" Deep Work, 2)"_qs;
    // An empty query counts as 0 categories, although splitting an empty string at commas would
    // give one empty part.
    QTest::newRow("category query empty")
        << profile(u"p"_qs, u"P"_qs, group(L::and_, {categories(QString())})) << u"And (0 Category)"_qs;
    // The default project's key counts like any other entry, so this list has two.
    QTest::newRow("two categories") << profile(u"p"_qs, u"P"_qs,
                                               group(L::and_, {categories(u"A,__DEFAULT_PROJECT__"_qs)}))
                                    << u"And (2 Category)"_qs;
    // Splitting at the commas gives "A", a blank, "B" after a line break, and an empty end; the
    // blank and empty parts are not counted, which leaves 2.
    QTest::newRow("empty part between two")
        << profile(u"p"_qs, u"P"_qs, group(L::not_, {categories(u"A, ,\nB,"_qs)})) << u"Not (2 Category)"_qs;
    // The Not group has three direct children: a rule, a category rule and an Or group. The two
    // rules inside the Or are not added, so the text says 3.
    QTest::newRow("group counts its direct children")
        << profile(u"p"_qs, u"P"_qs,
                   group(L::and_, {intention(M::equal, u"x"_qs),
                                   group(L::not_, {intention(M::contains, u"a"_qs), categories(u"A"_qs),
                                                   group(L::or_, {intention(M::contains, u"b"_qs),
                                                                  intention(M::contains, u"c"_qs)})})}))
        << u"And (Intention equal x, Not (3 conditions))"_qs;
    // Rules directly under the root are written out, while a group below it is cut down to its
    // operator and its number of children.
    QTest::newRow("worked example")
        << profile(u"p"_qs, u"P"_qs,
                   group(L::and_, {intention(M::contains, u"read"_qs), categories(u"A,B"_qs),
                                   group(L::or_, {intention(M::contains, u"x"_qs), categories(u"C"_qs)})}))
        << u"And (Intention contains read, 2 Category, Or (2 conditions))"_qs;
}

void TestProfileListModel::description()
{
    QFETCH(Profile, subject);
    QFETCH(QString, expected);
    QCOMPARE(generateProfileDescription(subject), expected);
}

void TestProfileListModel::tints_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << u"blue500"_qs;
    QTest::newRow("second") << 1 << u"blue600"_qs;
    QTest::newRow("third") << 2 << u"blue700"_qs;
    // From the third row on the tint stays at the last shade instead of starting over.
    QTest::newRow("fourth") << 3 << u"blue700"_qs;
    QTest::newRow("fifth") << 4 << u"blue700"_qs;
}

void TestProfileListModel::tints()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(ProfileListModel::tintName(position), name);
    // Checked first because two empty values would compare equal in the next line and hide an
    // unknown colour name.
    QVERIFY(ProfileListModel::tintColor(position).has_value());
    QCOMPARE(ProfileListModel::tintColor(position), settingColorTheme(name));
}

void TestProfileListModel::examples_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("shown");
    // The number is that of all stored profiles, the default included, so 3 stored means two of
    // the user's own.
    QTest::newRow("the default alone") << 1 << true;
    QTest::newRow("one of the user's") << 2 << true;
    QTest::newRow("two of the user's") << 3 << false;
}

void TestProfileListModel::examples()
{
    QFETCH(int, stored);
    QFETCH(bool, shown);
    QList<Profile> profiles{storedDefault()};
    // Starts at 1 because the default profile already takes the first place; with stored at 3 this
    // adds profiles "1" and "2".
    for (int i = 1; i < stored; ++i)
        profiles << profile(QString::number(i), QString::number(i));
    m_f->settingModelContainer->setProfiles(profiles);
    QCOMPARE(m_model->showsExamples(), shown);
}

void TestProfileListModel::summary_data()
{
    QTest::addColumn<QList<Profile>>("profiles");
    QTest::addColumn<QString>("expected");
    const QString builtIn = u"Session (min): 25, Short break (min): 5, Long break (min): 20, "
                            u"Long break after focus (min): 90, ..."_qs;
    // With no default profile in the store the summary falls back to the built-in values, the same
    // text as for a default without overrides.
    QTest::newRow("nothing stored") << QList<Profile>{} << builtIn;
    QTest::newRow("default without overrides") << QList<Profile>{storedDefault()} << builtIn;
    // The default stands second in the list, so it has to be found by its key and not by its
    // place. Its override turns 25 into 50, and the other three numbers stay built-in.
    QTest::newRow("session of 50") << QList<Profile>{profile(u"p"_qs, u"P"_qs), storedDefault(50)}
                                   << u"Session (min): 50, Short break (min): 5, Long break (min): 20, "
                                      u"Long break after focus (min): 90, ..."_qs;
}

void TestProfileListModel::summary()
{
    QFETCH(QList<Profile>, profiles);
    QFETCH(QString, expected);
    m_f->settingModelContainer->setProfiles(profiles);
    QCOMPARE(m_model->defaultProfileSummary(), expected);
}

void TestProfileListModel::defaultProfileIsNeverARow_data()
{
    QTest::addColumn<int>("defaultAt");
    QTest::newRow("first") << 0;
    QTest::newRow("between") << 1;
    QTest::newRow("last") << 2;
    // Here -1 means the default profile is not inserted at all.
    QTest::newRow("not stored") << -1;
}

void TestProfileListModel::defaultProfileIsNeverARow()
{
    QFETCH(int, defaultAt);
    QList<Profile> profiles{profile(u"a"_qs, u"Reading"_qs), profile(u"b"_qs, u"Meetings"_qs)};
    // An index of 2 equals the size of the list, which insert() accepts as appending.
    if (defaultAt >= 0)
        profiles.insert(defaultAt, storedDefault());
    m_f->settingModelContainer->setProfiles(profiles);
    // Positions count only the rows shown, so they run 0, 1 wherever the default profile stands in
    // the store.
    QCOMPARE(rowNames(), (QStringList{u"Reading@0"_qs, u"Meetings@1"_qs}));
}

void TestProfileListModel::followsTheStore()
{
    QSignalSpy changed(m_model.get(), &ProfileListModel::changed);
    m_f->settingModelContainer->setProfiles({storedDefault(), profile(u"a"_qs, u"Reading"_qs)});
    // Replacing the whole list is announced once, not once per profile.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rowNames(), QStringList{u"Reading@0"_qs});
}

void TestProfileListModel::rowsOpenTheEditor()
{
    const Profile reading = profile(u"a"_qs, u"Reading"_qs);
    // The override of 40 marks this default profile, so the check below can tell the stored one
    // from a freshly made default.
    m_f->settingModelContainer->setProfiles({storedDefault(40), reading});
    m_model->openProfile(reading);
    const auto* opened = m_f->appState.sheet()->payload<SheetType::ProfileDetail>();
    QVERIFY(opened);
    QCOMPARE(*opened->profile, reading);
    QCOMPARE(opened->initialMenu, std::nullopt);
    // Without this the second editor would open nested over the first, and sheet() would still
    // give the reading profile.
    m_f->appState.dismissSheet();
    m_model->openDefaultProfile();
    // The pointer is fetched anew because the payload it pointed to belonged to the sheet just
    // dismissed.
    opened = m_f->appState.sheet()->payload<SheetType::ProfileDetail>();
    QVERIFY(opened);
    QCOMPARE(*opened->profile, storedDefault(40));
    QCOMPARE(opened->initialMenu, std::nullopt);
}

void TestProfileListModel::addCommitsOneProfileAndOpensTheEditor_data()
{
    QTest::addColumn<bool>("sheetOpen");
    QTest::newRow("as the sheet") << false;
    QTest::newRow("nested over an open sheet") << true;
}

void TestProfileListModel::addCommitsOneProfileAndOpensTheEditor()
{
    QFETCH(bool, sheetOpen);
    const Profile reading = profile(u"a"_qs, u"Reading"_qs);
    m_f->settingModelContainer->setProfiles({storedDefault(), reading});
    // The sheet already open shows another profile at the Session page, so it cannot be mistaken
    // for the new editor, which is expected without an initial page.
    const std::optional<SheetType> open =
        sheetOpen ? std::optional(SheetType::profileDetail(std::make_shared<const Profile>(reading),
                                                           SettingProfileDetailMenu::Session))
                  : std::nullopt;
    if (open)
        m_f->appState.navigateToSheet(*open);
    const int logged = m_f->logSize();

    QVERIFY(m_model->addProfile().has_value());

    const QList<Profile>& stored = m_f->settingModelContainer->profiles();
    QCOMPARE(stored.size(), 3);
    // The new profile is expected at the end of the list, after the ones already stored; the copy
    // serves as the reference for the log, the ids and the sheet.
    const Profile added = stored.last();
    QCOMPARE(rowNames(), (QStringList{u"Reading@0"_qs, u"New profile@1"_qs}));
    // One event, holding exactly the stored profile.
    const QList<EventSource> log = m_f->log();
    QCOMPARE(log.size(), logged + 1);
    QCOMPARE(log.last().payload, EventObject::Profile(ProfileType::AddProfile{{added}}));

    QCOMPARE(added.name, u"New profile"_qs);
    // A new profile overrides nothing, so its settings follow the defaults.
    QCOMPARE(added.setting, UserSettingOptional{});
    QVERIFY(added.condition);
    const LogicalConditionPayload& root = *added.condition;
    QVERIFY(root.logicalOperator == LogicalOperator::and_);
    QCOMPARE(root.type, LOGICAL_CONDITION_TYPE);
    QCOMPARE(root.conditions.size(), 1);
    const StringConditionPayload* only = root.conditions.first().stringCondition();
    QVERIFY(only);
    // The rule's id is generated, so it is copied from the result to make that field match; its
    // form is checked below, and the other fields are compared with fixed values.
    QCOMPARE(*only, (StringConditionPayload{.id = only->id,
                                            .type = STRING_CONDITION_TYPE,
                                            .property = SessionQueryProperty::intention,
                                            .matchType = MatchType::contains,
                                            .query = u"New profile"_qs,
                                            .caseSensitive = false}));
    const QStringList ids{added.id, root.id, only->id};
    for (const QString& id : ids)
        QVERIFY2(uuidForm().match(id).hasMatch(), qPrintable(id));
    // A set drops duplicates, so a size of 3 means that profile, root group and rule each have
    // their own id.
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 3);

    // With a sheet already open the editor goes into the nested place; otherwise it becomes the
    // sheet itself.
    const std::optional<SheetType>& shown = sheetOpen ? m_f->appState.nestedSheet() : m_f->appState.sheet();
    QVERIFY(shown);
    const auto* editor = shown->payload<SheetType::ProfileDetail>();
    QVERIFY(editor);
    QCOMPARE(*editor->profile, added);
    QCOMPARE(editor->initialMenu, std::nullopt);
    // The sheet underneath must still show the profile it was opened with.
    if (sheetOpen)
        QCOMPARE(m_f->appState.sheet()->payload<SheetType::ProfileDetail>()->profile->id, reading.id);
    QVERIFY(m_f->toasts.messages().isEmpty());
}

void TestProfileListModel::twoAddsGiveTwoProfilesOfOneName()
{
    QVERIFY(m_model->addProfile().has_value());
    QVERIFY(m_model->addProfile().has_value());
    // The second add neither renames nor replaces the first: names may repeat, and only the ids
    // tell the two apart.
    QCOMPARE(rowNames(), (QStringList{u"New profile@0"_qs, u"New profile@1"_qs}));
    const QList<ProfileListModel::Row> rows = m_model->items();
    QVERIFY(rows[0].profile.id != rows[1].profile.id);
}

void TestProfileListModel::refusedAddToastsAndOpensNothing()
{
    m_f->settingModelContainer->setProfiles({storedDefault(), profile(u"a"_qs, u"Reading"_qs)});
    // A copy, not a reference, so the comparison after the refused add is against the earlier
    // contents.
    const QList<Profile> before = m_f->settingModelContainer->profiles();
    const int logged = m_f->logSize();
    // Created after setProfiles(), whose own signal would otherwise be counted and break the check
    // for none.
    QSignalSpy changed(m_model.get(), &ProfileListModel::changed);
    // The fault is armed last, once the profiles are stored and the log size is taken, so it
    // strikes the commit made by addProfile().
    m_f->faults->failAt(1, {{StoreError::Kind::failed, u"disk full"_qs, 13}, false},
                        FaultInjector::Mode::fromThenOn);

    const auto result = m_model->addProfile();
    m_f->faults->disarm();

    QVERIFY(!result.has_value());
    QCOMPARE(m_f->settingModelContainer->profiles(), before);
    // A refused commit must not reach the page either, so no change is announced.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_f->logSize(), logged);
    QCOMPARE(m_f->appState.sheet(), std::nullopt);
    // Both places are checked, because an editor for a profile that was not stored must not open
    // in either.
    QCOMPARE(m_f->appState.nestedSheet(), std::nullopt);
    QCOMPARE(m_f->toasts.messages().size(), 1);
    const ToastMessage& toast = m_f->toasts.messages().first();
    QCOMPARE(toast.title->text(), u"Something went wrong"_qs);
    // The toast carries the same text as the error returned to the caller, so the two cannot tell
    // different stories.
    QCOMPARE(toast.message.text(), result.error().localizedDescription());
    QVERIFY(!toast.message.text().isEmpty());
}

QTEST_MAIN(TestProfileListModel)
#include "test_profilelistmodel.moc"
