// The eighteen hook switches over real defaults files: each one's key as a fresh reader sees it after a
// restart, construction writing nothing, every set writing even an unchanged value, and the app-group flag.
#include "app/automation/AutomationToggle.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using Intent = AppleScriptHook::Intent;
using Variant = AppleScriptHook::Variant;

// Test columns hold their values in QVariant, which needs these declarations. They stand at global
// scope, ahead of the first use of the types as a column.
Q_DECLARE_METATYPE(kairu::AppleScriptHook::Intent)
Q_DECLARE_METATYPE(kairu::AppleScriptHook::Variant)

namespace {

// One call of AutomationToggle::set(). A row of appGroupFlag_data() lists several, and they are
// applied in order.
struct Set
{
    Intent intent;
    Variant variant;
    bool on;
};

} // namespace

Q_DECLARE_METATYPE(QList<Set>)

class TestAutomationToggle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshInstallWritesNothing();
    void eachSwitchHasItsKey_data();
    void eachSwitchHasItsKey();
    void appGroupFlag_data();
    void appGroupFlag();
    void unchangedSetStillWrites();

private:
    std::unique_ptr<AutomationToggle> makeToggle();
    // A plain bool cannot tell a missing key from a stored value, so the tests look at whether the
    // key exists before they rely on this.
    bool storedFlag() const
    {
        return UserDefaultsRepository<bool>(u"hasShortcutEnabled"_qs, true, m_suite).get();
    }
    // Drops every reader so the next one reads the files.
    void restart();

    // The directory holds both files, so it is created before the stores and removed after them.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the switches' own keys; the suite below holds the single app-group flag.
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<UserDefaults> m_suite;
};

// Qt Test calls this before each test and before each data row, so every row starts with a
// directory that has no files yet.
void TestAutomationToggle::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_shared<UserDefaults>(m_dir->filePath(u"defaults.json"_qs));
    m_suite = std::make_shared<UserDefaults>(m_dir->filePath(u"group.json"_qs));
}

void TestAutomationToggle::cleanup()
{
    m_defaults.reset();
    m_suite.reset();
    m_dir.reset();
}

// Each toggle is built on the current stores. After restart() those are new objects, so a test
// that wants to see stored values has to make another toggle.
std::unique_ptr<AutomationToggle> TestAutomationToggle::makeToggle()
{
    return std::make_unique<AutomationToggle>(
        m_defaults, std::make_shared<UserDefaultsRepository<bool>>(u"hasShortcutEnabled"_qs, false, m_suite));
}

void TestAutomationToggle::restart()
{
    // Both stores are flushed before they are dropped, so that the new readers find everything
    // written so far in the files.
    QVERIFY(m_defaults->flush());
    QVERIFY(m_suite->flush());
    // The old stores are let go before new ones open the same paths, so what is read next comes
    // from disk and not from memory.
    m_defaults.reset();
    m_suite.reset();
    m_defaults = std::make_shared<UserDefaults>(m_dir->filePath(u"defaults.json"_qs));
    m_suite = std::make_shared<UserDefaults>(m_dir->filePath(u"group.json"_qs));
}

void TestAutomationToggle::freshInstallWritesNothing()
{
    const auto toggle = makeToggle();
    // Reading all the switches is part of the test: neither construction nor a lookup may leave a
    // key behind.
    for (const AutomationToggle::Switch& s : AutomationToggle::switches())
        QVERIFY(!toggle->isOn(s.intent, s.variant));
    restart();
    QVERIFY(m_defaults->dictionaryRepresentation().isEmpty());
    QVERIFY(m_suite->dictionaryRepresentation().isEmpty());
}

void TestAutomationToggle::eachSwitchHasItsKey_data()
{
    QTest::addColumn<Intent>("intent");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("key");
    // The names are spelled out here instead of being taken from switches(), so a changed key
    // fails the test. Nine events with two variants each give eighteen rows: breakEnd, for
    // example, gives SCPT_BREAK_END and SHORTCUT_BREAK_END.
    const QList<std::pair<Intent, QString>> events{{Intent::sessionStart, u"SESSION_START"_qs},
                                                   {Intent::sessionPause, u"SESSION_PAUSE"_qs},
                                                   {Intent::sessionUnpause, u"SESSION_UNPAUSE"_qs},
                                                   {Intent::sessionWentTooLong, u"SESSION_WENT_TOO_LONG"_qs},
                                                   {Intent::sessionEnd, u"SESSION_END"_qs},
                                                   {Intent::breakStart, u"BREAK_START"_qs},
                                                   {Intent::breakWentTooLong, u"BREAK_WENT_TOO_LONG"_qs},
                                                   {Intent::breakEnd, u"BREAK_END"_qs},
                                                   {Intent::stopWorking, u"STOP_WORKING"_qs}};
    for (const auto& [intent, name] : events) {
        QTest::addRow("SCPT_%s", qPrintable(name)) << intent << Variant::Applescript << u"SCPT_"_qs + name;
        QTest::addRow("SHORTCUT_%s", qPrintable(name))
            << intent << Variant::AppleShortcut << u"SHORTCUT_"_qs + name;
    }
}

void TestAutomationToggle::eachSwitchHasItsKey()
{
    QFETCH(Intent, intent);
    QFETCH(Variant, variant);
    QFETCH(QString, key);
    {
        // The inner scope ends this toggle before the restart, so the one made afterwards has only
        // the files to go by.
        const auto toggle = makeToggle();
        QSignalSpy changed(toggle.get(), &AutomationToggle::switchChanged);
        toggle->set(intent, variant, true);
        QCOMPARE(changed.size(), 1);
    }
    restart();
    // Only this key, holding a Bool.
    QCOMPARE(m_defaults->dictionaryRepresentation().keys(), QStringList{key});
    QCOMPARE(m_defaults->object(key), QVariant(true));
    const auto toggle = makeToggle();
    // Exactly one switch may read as on. If two switches shared a key, both would be on here and
    // the comparison would fail.
    for (const AutomationToggle::Switch& s : AutomationToggle::switches())
        QCOMPARE(toggle->isOn(s.intent, s.variant), s.intent == intent && s.variant == variant);
}

void TestAutomationToggle::appGroupFlag_data()
{
    QTest::addColumn<QList<Set>>("sets");
    // An invalid QVariant means that the key must be absent from the suite, which is different
    // from a stored false.
    QTest::addColumn<QVariant>("flag");
    using I = Intent;
    const Variant k = Variant::AppleShortcut;
    const Variant s = Variant::Applescript;
    QTest::newRow("a shortcut on") << QList<Set>{{I::breakEnd, k, true}} << QVariant(true);
    QTest::newRow("on, then off again")
        << QList<Set>{{I::breakEnd, k, true}, {I::breakEnd, k, false}} << QVariant(false);
    // The flag is not simply the last value set: breakEnd goes off, but sessionStart is still on,
    // so the flag stays true.
    QTest::newRow("one off while another stays on")
        << QList<Set>{{I::sessionStart, k, true}, {I::breakEnd, k, true}, {I::breakEnd, k, false}}
        << QVariant(true);
    QTest::newRow("script switches never touch it")
        << QList<Set>{{I::sessionStart, s, true}, {I::breakEnd, s, false}} << QVariant();
    // Both calls name the same event. The script variant going off must not be taken for the
    // shortcut variant going off.
    QTest::newRow("a script switch after a shortcut leaves it")
        << QList<Set>{{I::stopWorking, k, true}, {I::stopWorking, s, false}} << QVariant(true);
}

void TestAutomationToggle::appGroupFlag()
{
    QFETCH(QList<Set>, sets);
    QFETCH(QVariant, flag);
    const auto toggle = makeToggle();
    for (const Set& set : sets)
        toggle->set(set.intent, set.variant, set.on);
    restart();
    // Presence is compared first, and the value only for rows that expect one.
    QCOMPARE(m_suite->object(u"hasShortcutEnabled"_qs).isValid(), flag.isValid());
    if (flag.isValid())
        QCOMPARE(storedFlag(), flag.toBool());
}

void TestAutomationToggle::unchangedSetStillWrites()
{
    // A flag left true by an earlier run, though every switch is off.
    QVERIFY(UserDefaultsRepository<bool>(u"hasShortcutEnabled"_qs, false, m_suite).save(true));
    const auto toggle = makeToggle();
    // The switch already reads as off, so no value changes. The call must still store false under
    // the switch's key and work the flag out anew, which turns the leftover true into false.
    toggle->set(Intent::sessionPause, Variant::AppleShortcut, false);
    restart();
    QCOMPARE(m_defaults->object(u"SHORTCUT_SESSION_PAUSE"_qs), QVariant(false));
    QCOMPARE(m_suite->object(u"hasShortcutEnabled"_qs).isValid(), true);
    QCOMPARE(storedFlag(), false);
}

QTEST_GUILESS_MAIN(TestAutomationToggle)
#include "test_automationtoggle.moc"
