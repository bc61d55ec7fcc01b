/*
 * Checks that the xdg lookups use an environment variable only where it holds absolute paths and
 * otherwise return the caller's fallback, once for a single folder and once for a colon-separated
 * list. Each row sets the variable through a scoped object, so the environment is restored before
 * the next row.
 */
#include "platform/files/XdgDirectories.h"

#include <QTest>

using namespace kairu;

namespace {

// Sets (or with a null value unsets) a variable for the life of the object.
class ScopedVariable
{
public:
    // Keeps the pointer, not a copy, so the name must outlive the object, as a literal does. The
    // old value is read before set() overwrites it.
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name))
    {
        set(value);
    }
    // A variable that was unset was saved as null, so it is unset again rather than left empty.
    ~ScopedVariable() { set(m_old); }

private:
    void set(const QByteArray& value)
    {
        // Null and empty differ here: QByteArray() unsets the variable, QByteArray("") sets it to
        // nothing, and the rows test both.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    const char* m_name;
    QByteArray m_old;
};

} // namespace

// Values of the XDG folder variables that must not be used: unset, empty, relative.
class TestXdgDirectories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void baseDirectory_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QByteArray() << "/home/u/.local/state";
        QTest::newRow("empty") << QByteArray("") << "/home/u/.local/state";
        QTest::newRow("relative") << QByteArray("state") << "/home/u/.local/state";
        QTest::newRow("dot") << QByteArray(".") << "/home/u/.local/state";
        QTest::newRow("absolute") << QByteArray("/var/tmp/s") << "/var/tmp/s";
        QTest::newRow("absolute, trailing slash") << QByteArray("/var/tmp/s/") << "/var/tmp/s";
    }
    void baseDirectory()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // Needs a name: a temporary would restore the old value before the lookup below runs.
        const ScopedVariable variable("XDG_STATE_HOME", value);
        const QString found = xdg::baseDirectory("XDG_STATE_HOME", QStringLiteral("/home/u/.local/state"));
        QCOMPARE(found, expected);
        // Where the app puts its state, never "/kairu" nor a folder below wherever it was started.
        const QString state = found + QStringLiteral("/kairu");
        QVERIFY(state.startsWith(u'/'));
        // An empty result would give exactly "/kairu" and pass the check above, hence this second
        // one.
        QVERIFY(state != QStringLiteral("/kairu"));
    }

    void directoryList_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList fallback{"/usr/local/share", "/usr/share"};
        QTest::newRow("unset") << QByteArray() << fallback;
        QTest::newRow("empty") << QByteArray("") << fallback;
        // Splits into empty entries only, so nothing usable remains and the fallback applies.
        QTest::newRow("only separators") << QByteArray("::") << fallback;
        QTest::newRow("only relative") << QByteArray("share:./x") << fallback;
        // Order is kept and the trailing slash trimmed: "rel" goes, "/opt/b/" becomes "/opt/b".
        QTest::newRow("relative left out")
            << QByteArray("/opt/a:rel:/opt/b/") << QStringList{"/opt/a", "/opt/b"};
        // One usable entry is enough to keep the fallback out.
        QTest::newRow("empty entries left out") << QByteArray(":/opt/a::") << QStringList{"/opt/a"};
    }
    void directoryList()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, expected);
        const ScopedVariable variable("XDG_DATA_DIRS", value);
        const QStringList found = xdg::directoryList("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(TestXdgDirectories)
#include "test_xdgdirectories.moc"
