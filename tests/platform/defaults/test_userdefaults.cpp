/*
 * Tests UserDefaults as a store of typed values in one JSON file: types and conversions after
 * reopening, file permissions, sharing within a process and between processes, and the handling of
 * files it cannot read. The executable has two roles: it normally runs the tests, but with
 * --count-up or --write-keys it becomes a child process that writes to the domain file named in
 * its arguments. The tests with several processes start this same executable and learn the outcome
 * from its output, its exit code and the file. path() gives each test and row its own file under
 * one temporary folder.
 */
#include "DomainFiles.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include <sys/stat.h>

using namespace kairu;
using namespace kairu::test;

namespace {

// Child mode of this executable: writes `count` keys named "<prefix><i>" into the domain at `path`, each in
// a write of its own ("flush") or folded by the background writer ("fold").
int writeKeys(const QString& path, const QString& prefix, int count, bool flushEach)
{
    // Both child modes run before main() creates a QCoreApplication, so storing, background
    // writing and flushing have to work without one.
    UserDefaults defaults(path);
    for (int i = 0; i < count; ++i) {
        // In "flush" mode each key is on disk before the next is stored; in "fold" mode the flush
        // is skipped, and several keys may share a write.
        if (!defaults.setInteger(prefix + QString::number(i), i) || (flushEach && !defaults.flush()))
            return 1;
    }
    // In "fold" mode this is the only flush, so an exit code of 0 depends on it to say that the
    // keys reached the file.
    return defaults.flush() ? 0 : 1;
}

// Child mode: sets "a" to 1, 2, ... 20, flushing and printing each, and waits for a line before the next.
int countUp(const QString& path)
{
    UserDefaults defaults(path);
    QFile in;
    QFile out;
    // Exit code 2 sets a failure of the pipes apart from a failed store, which gives 1.
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    for (int i = 1; i <= 20; ++i) {
        // The flush must come before the number is printed: the parent takes the printed line as
        // the sign that the file already holds i.
        if (!defaults.setInteger(QStringLiteral("a"), i) || !defaults.flush())
            return 1;
        out.write(QByteArray::number(i) + '\n');
        // QFile buffers its output; without this the line could stay here while the parent waits
        // for it.
        out.flush();
        // Holds the next value back until the parent has checked this one. At the end of input it
        // returns at once, so a vanished parent does not leave the child hanging.
        in.readLine();
    }
    return 0;
}

// Gives the permission bits alone, or -1 for a file that cannot be examined, which equals no real
// mode and so fails the comparison.
int mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

class TestUserDefaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Gives the same path at each call within a row, so a test can reopen its file. The row "empty
    // string" of typeSurvivesRestart gets typeSurvivesRestart/empty_string-domain.json; a test
    // without rows gets -domain.json in its folder.
    QString path(const QString& name = QStringLiteral("domain")) const
    {
        return m_dir.path() + u'/' + QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u'-' + name + u".json";
    }

private Q_SLOTS:
    void typeSurvivesRestart_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        // Has 123 ms on purpose: unlike the dates in JSON records, dates in the domain keep their
        // milliseconds.
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
        QTest::newRow("bool") << QVariant(true) << QVariant(true);
        QTest::newRow("bool false") << QVariant(false) << QVariant(false);
        // Integers come back as qint64 whatever width they were stored with.
        QTest::newRow("int") << QVariant(8) << QVariant(qint64(8));
        // This is 2^53 + 1, which a double cannot hold; had it passed through one, it would come
        // back as 9007199254740992.
        QTest::newRow("int64 beyond doubles")
            << QVariant(qint64(9007199254740993)) << QVariant(qint64(9007199254740993));
        QTest::newRow("negative int") << QVariant(-5) << QVariant(qint64(-5));
        QTest::newRow("double") << QVariant(0.1) << QVariant(0.1);
        // Must not turn into the integer 30, although the two are the same number in JSON.
        QTest::newRow("whole double stays double") << QVariant(30.0) << QVariant(30.0);
        QTest::newRow("float widens") << QVariant(0.5f) << QVariant(0.5);
        // JSON has no number for infinity, so the file needs another form for it.
        QTest::newRow("infinity") << QVariant(INFINITY) << QVariant(double(INFINITY));
        QTest::newRow("string") << QVariant(QStringLiteral("Clock Ticking.wav"))
                                << QVariant(QStringLiteral("Clock Ticking.wav"));
        // A valid variant holding empty text is a value to keep, unlike the invalid variant, which
        // removes the key.
        QTest::newRow("empty string") << QVariant(QString()) << QVariant(QString());
        QTest::newRow("string of digits") << QVariant(QStringLiteral("0")) << QVariant(QStringLiteral("0"));
        // The explicit length is needed because the bytes begin with a zero, where a C string
        // would end; 0xff is not valid UTF-8 either.
        QTest::newRow("data") << QVariant(QByteArray("\x00\xff{true", 6))
                              << QVariant(QByteArray("\x00\xff{true", 6));
        QTest::newRow("json text as data") << QVariant(QByteArray("true")) << QVariant(QByteArray("true"));
        QTest::newRow("date with milliseconds") << QVariant(date) << QVariant(date);
        // The instant is kept but not the zone: equality of QDateTime compares instants, so the
        // UTC date matches.
        QTest::newRow("date in another zone") << QVariant(date.toOffsetFromUtc(3600)) << QVariant(date);
        // The widening to qint64 applies inside containers as well.
        QTest::newRow("array") << QVariant(QVariantList{true, 1, QStringLiteral("x"), QVariantList{2.5}})
                               << QVariant(
                                      QVariantList{true, qint64(1), QStringLiteral("x"), QVariantList{2.5}});
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                     << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("dictionary")
            << QVariant(QVariantMap{{QStringLiteral("k"), QVariantMap{{QStringLiteral("d"), date}}}})
            << QVariant(QVariantMap{{QStringLiteral("k"), QVariantMap{{QStringLiteral("d"), date}}}});
    }

    void typeSurvivesRestart()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        {
            // The inner scope ends this handle before the file is reopened. There is no flush(),
            // so the value has to be handed over when the handle is destroyed.
            UserDefaults defaults(path());
            QVERIFY(defaults.set(QStringLiteral("key"), written));
        }
        UserDefaults reopened(path());
        const QVariant read = reopened.object(QStringLiteral("key"));
        // Checked apart from the value, because QVariant compares numbers across types: 30.0
        // equals the integer 30.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
    }

    // Kept out of the table above because NaN does not equal itself, so comparing it with an
    // expected value would fail.
    void nanSurvivesRestart()
    {
        // The temporary handle is gone at the end of the statement, so the next line opens the
        // domain anew.
        UserDefaults(path()).setDouble(QStringLiteral("n"), std::nan(""));
        const QVariant read = UserDefaults(path()).object(QStringLiteral("n"));
        QCOMPARE(read.typeId(), QMetaType::Double);
        QVERIFY(std::isnan(read.toDouble()));
    }

    void conversions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QVariant>("asString"); // invalid: no text
        const QVariant none;
        QTest::newRow("missing") << none << false << qint64(0) << 0.0 << none;
        QTest::newRow("bool true") << QVariant(true) << true << qint64(1) << 1.0
                                   << QVariant(QStringLiteral("1"));
        QTest::newRow("bool false") << QVariant(false) << false << qint64(0) << 0.0
                                    << QVariant(QStringLiteral("0"));
        // The text is "0", the same as for a stored false.
        QTest::newRow("integer 0 reads as its digits")
            << QVariant(0) << false << qint64(0) << 0.0 << QVariant(QStringLiteral("0"));
        QTest::newRow("integer 30") << QVariant(30) << true << qint64(30) << 30.0
                                    << QVariant(QStringLiteral("30"));
        QTest::newRow("negative integer")
            << QVariant(-4) << true << qint64(-4) << -4.0 << QVariant(QStringLiteral("-4"));
        // As a number 0.5 is true because it is not zero, although its integer part is 0. The text
        // "0.5" further down reads as false.
        QTest::newRow("double 0.5") << QVariant(0.5) << true << qint64(0) << 0.5
                                    << QVariant(QStringLiteral("0.5"));
        // Truncation goes toward zero, giving -2; rounding down would give -3.
        QTest::newRow("double -2.7 truncates")
            << QVariant(-2.7) << true << qint64(-2) << -2.7 << QVariant(QStringLiteral("-2.7"));
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true << qint64(0) << 0.0
                                   << QVariant(QStringLiteral("true"));
        QTest::newRow("text YES") << QVariant(QStringLiteral("YES")) << true << qint64(0) << 0.0
                                  << QVariant(QStringLiteral("YES"));
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false << qint64(0) << 0.0
                                    << QVariant(QStringLiteral("false"));
        QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << true << qint64(12) << 12.0
                                 << QVariant(QStringLiteral("12"));
        // The leading space is skipped for the numbers but kept in the text.
        QTest::newRow("text 3.7") << QVariant(QStringLiteral(" 3.7")) << true << qint64(3) << 3.7
                                  << QVariant(QStringLiteral(" 3.7"));
        QTest::newRow("text 0.5") << QVariant(QStringLiteral("0.5")) << false << qint64(0) << 0.5
                                  << QVariant(QStringLiteral("0.5"));
        // The number at the start counts and the rest is ignored, so 42abc gives 42 and, not being
        // zero, true.
        QTest::newRow("text with trailing letters") << QVariant(QStringLiteral("42abc")) << true << qint64(42)
                                                    << 42.0 << QVariant(QStringLiteral("42abc"));
        QTest::newRow("text of letters") << QVariant(QStringLiteral("Calendar")) << false << qint64(0) << 0.0
                                         << QVariant(QStringLiteral("Calendar"));
        // Twenty digits, about 1e20, against a qint64 maximum of about 9.2e18: the integer stops
        // at the maximum instead of wrapping, while the double holds the size.
        QTest::newRow("huge text clamps")
            << QVariant(QStringLiteral("99999999999999999999")) << true << std::numeric_limits<qint64>::max()
            << 1e20 << QVariant(QStringLiteral("99999999999999999999"));
        // Bytes are not looked into: the "1" here gives neither a number nor text. Dates and
        // arrays likewise read as false, zero and no text.
        QTest::newRow("data") << QVariant(QByteArray("1")) << false << qint64(0) << 0.0 << none;
        QTest::newRow("date") << QVariant(QDateTime::fromSecsSinceEpoch(5, Qt::UTC)) << false << qint64(0)
                              << 0.0 << none;
        QTest::newRow("array") << QVariant(QVariantList{1}) << false << qint64(0) << 0.0 << none;
    }

    void conversions()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(double, asDouble);
        QFETCH(QVariant, asString);
        {
            // Stored through one handle and read through another, so the conversions work on what
            // came back and not on the variant passed in.
            UserDefaults writer(path());
            QVERIFY(writer.set(QStringLiteral("k"), stored));
        }
        UserDefaults defaults(path());
        QCOMPARE(defaults.boolForKey(QStringLiteral("k")), asBool);
        QCOMPARE(defaults.integerForKey(QStringLiteral("k")), asInteger);
        QCOMPARE(defaults.doubleForKey(QStringLiteral("k")), asDouble);
        const auto text = defaults.stringForKey(QStringLiteral("k"));
        // An invalid expected variant means that no text at all may come back, which is different
        // from empty text.
        QCOMPARE(text.has_value(), asString.isValid());
        if (text)
            QCOMPARE(*text, asString.toString());
    }

    // Dates and data are not parsed out of text, however well it fits, whereas the number readers
    // do convert text.
    void strictReadersTakeOnlyTheirType()
    {
        UserDefaults defaults(path());
        defaults.setString(QStringLiteral("date as text"), QStringLiteral("2024-05-01T09:30:00Z"));
        defaults.setString(QStringLiteral("data as text"), QStringLiteral("abc"));
        defaults.setDate(QStringLiteral("date"), QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
        QVERIFY(!defaults.dateForKey(QStringLiteral("date as text")));
        QVERIFY(!defaults.dataForKey(QStringLiteral("data as text")));
        QCOMPARE(*defaults.dateForKey(QStringLiteral("date")), QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
    }

    void removingAndRefusing()
    {
        UserDefaults defaults(path());
        QVERIFY(defaults.setBool(QStringLiteral("a"), true));
        QVERIFY(defaults.set(QStringLiteral("a"), QVariant()));
        QVERIFY(!defaults.object(QStringLiteral("a")).isValid());
        // Removing a key that was not there counts as success.
        QVERIFY(defaults.removeObject(QStringLiteral("never there")));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Refused to store a value of type QPoint")));
        QVERIFY(!defaults.set(QStringLiteral("p"), QPoint(1, 2)));
        QVERIFY(!defaults.object(QStringLiteral("p")).isValid());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused to store")));
        // Containers are checked down to their elements, so one QPoint inside refuses the whole
        // list.
        QVERIFY(!defaults.set(QStringLiteral("l"), QVariantList{QPoint(1, 2)}));
    }

    void everythingCreatedIsPrivate()
    {
        // Two missing levels, so the modes below show that each folder created on the way is
        // private and not just the innermost.
        const QString folder = m_dir.path() + QStringLiteral("/private/nested");
        const QString file = folder + QStringLiteral("/domain.json");
        UserDefaults defaults(file);
        QVERIFY(defaults.setBool(QStringLiteral("a"), true));
        QVERIFY(defaults.flush());
        QCOMPARE(mode(file), 0600);
        QCOMPARE(mode(file + QStringLiteral(".lock")), 0600);
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(m_dir.path() + QStringLiteral("/private")), 0700);

        // Mode 0604, readable by others. The next write has to bring the file back to 0600.
        QFile::setPermissions(file,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(defaults.setBool(QStringLiteral("b"), true)); // a replacement never takes a looser mode over
        QVERIFY(defaults.flush());
        QCOMPARE(mode(file), 0600);

        const QString unreadable = folder + QStringLiteral("/unreadable.json");
        writeRaw(unreadable, "not a settings file");
        // Mode 0644. The copy kept aside must end up as 0600, so moving the file has to tighten
        // its mode too.
        QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read .*kept as")));
        // A read alone is enough to move the bad file aside; nothing is stored through this
        // handle.
        QVERIFY(!UserDefaults(unreadable).object(QStringLiteral("a")).isValid());
        QCOMPARE(mode(unreadable + QStringLiteral(".corrupt")), 0600);
    }

    // Every UserDefaults over one file in this process shares its assignments before they are written.
    void handlesOverOneFileShareAssignments()
    {
        UserDefaults first(path());
        // Keeps the background writer out of the way for the whole test, so what the second handle
        // sees can only come from memory.
        first.setWriteDelay(std::chrono::hours(1));
        UserDefaults second(path());
        // Read once while the key is missing, so the assignment below must get past whatever this
        // handle remembers from that read.
        QVERIFY(!second.object(QStringLiteral("a")).isValid());
        QVERIFY(first.setInteger(QStringLiteral("a"), 1));
        QCOMPARE(second.integerForKey(QStringLiteral("a")), 1);
        QVERIFY(!QFileInfo::exists(path())); // not written yet
        QVERIFY(second.setBool(QStringLiteral("b"), true));
        // Flushing one handle writes the assignments of both: "a" was set through the first.
        QVERIFY(second.flush());
        QCOMPARE(readValues(path()).keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // A write flushed by another process is seen at this process's next read, however quickly they follow.
    void writesOfAnotherProcessAreSeen()
    {
        const QString file = path();
        UserDefaults reader(file);
        QVERIFY(!reader.object(QStringLiteral("a")).isValid()); // caches the empty domain
        QProcess child;
        // Starts this same executable in its counting mode, on the file the reader already has
        // open.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--count-up"), file});
        QVERIFY(child.waitForStarted());
        for (int i = 1; i <= 20; ++i) {
            while (!child.canReadLine())
                QVERIFY(child.waitForReadyRead(60'000));
            QCOMPARE(child.readLine().trimmed(), QByteArray::number(i));
            // A single comparison with no retry: the child flushed before printing, so this very
            // read has to give the new value.
            QCOMPARE(reader.integerForKey(QStringLiteral("a")), i);
            // The child waits in readLine() for this line. Sent any earlier, it would let the
            // value change during the comparison.
            child.write("\n"); // next
        }
        QVERIFY(child.waitForFinished(60'000));
        QCOMPARE(child.exitCode(), 0);
    }

    void twoProcessesLoseNoKeys_data()
    {
        QTest::addColumn<bool>("flushEach");
        QTest::newRow("each key its own write") << true;
        QTest::newRow("keys folded into writes") << false;
    }

    void twoProcessesLoseNoKeys()
    {
        QFETCH(bool, flushEach);
        const QString file = path();
        const int count = 100;
        // With this process there are three writers at once. Each has its own key prefix, so a
        // missing key means that one writer replaced the file without another's keys.
        QProcess a, b;
        const QString self = QCoreApplication::applicationFilePath();
        const QString mode = flushEach ? QStringLiteral("flush") : QStringLiteral("fold");
        a.start(self,
                {QStringLiteral("--write-keys"), file, QStringLiteral("a"), QString::number(count), mode});
        b.start(self,
                {QStringLiteral("--write-keys"), file, QStringLiteral("b"), QString::number(count), mode});
        {
            // The parent writes while the children run. In the folded case it does not flush, so
            // its last keys are written when the scope ends.
            UserDefaults parent(file);
            for (int i = 0; i < count; ++i) {
                QVERIFY(parent.setInteger(QStringLiteral("p") + QString::number(i), i));
                QVERIFY(!flushEach || parent.flush());
            }
        }
        QVERIFY(a.waitForFinished(120'000));
        QVERIFY(b.waitForFinished(120'000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // Read only after all three writers are done; 100 keys from each make 300.
        const QVariantMap all = readValues(file);
        QCOMPARE(all.size(), 3 * count);
        for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("p")})
            for (int i = 0; i < count; ++i)
                QCOMPARE(all.value(prefix + QString::number(i)), QVariant(qint64(i)));
    }

    void unreadableFileIsKeptAsideAndReportedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows run from broken JSON through foreign or newer files to single bad entries, and
        // each must cost the whole file its place.
        QTest::newRow("not json") << QByteArray("{\"format\": \"kairu-def");
        QTest::newRow("foreign json") << QByteArray("{\"initialized\": true}");
        QTest::newRow("future version")
            << QByteArray(R"({"format":"kairu-defaults","version":2,"values":{}})");
        // Entry "a" is sound, yet the test expects it to be missing: one bad entry makes the whole
        // file unreadable, and no half of it is used.
        QTest::newRow("one malformed entry") << QByteArray(
            R"({"format":"kairu-defaults","version":1,"values":{"a":{"type":"bool","value":true},)"
            R"("b":{"type":"int","value":"x"}}})");
        QTest::newRow("unknown type") << QByteArray(
            R"({"format":"kairu-defaults","version":1,"values":{"a":{"type":"set","value":[]}}})");
    }

    void unreadableFileIsKeptAsideAndReportedOnce()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path();
        writeRaw(file, bytes);
        // Takes the first name for files kept aside, so the new one has to go to .corrupt.1 and
        // leave this one as it is.
        writeRaw(file + QStringLiteral(".corrupt"), "an earlier one");

        UserDefaults defaults(file);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read .*kept as")));
        QVERIFY(!defaults.object(QStringLiteral("a")).isValid());
        // From here on another such warning fails the test; the first one was used up by the read
        // above.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cannot be read")));
        QVERIFY(defaults.dictionaryRepresentation().isEmpty());

        QCOMPARE(readAll(file + QStringLiteral(".corrupt")), QByteArray("an earlier one"));
        QCOMPARE(readAll(file + QStringLiteral(".corrupt.1")), bytes);
        // The bad file was moved and not copied, so its name is free for the next write.
        QVERIFY(!QFileInfo::exists(file));

        QVERIFY(defaults.setBool(QStringLiteral("a"), true));
        QVERIFY(defaults.flush());
        QCOMPARE(readAll(file + QStringLiteral(".corrupt.1")), bytes);
        QCOMPARE(readValues(file), (QVariantMap{{QStringLiteral("a"), true}}));
    }

    // A write that meets an unreadable file moves it aside first rather than replacing it.
    void writeOverUnreadableFileKeepsIt()
    {
        const QString file = path();
        // This handle has stored a value of its own before the file is overwritten from outside,
        // so it has earlier contents that it could wrongly write back.
        UserDefaults defaults(file);
        defaults.setBool(QStringLiteral("old"), true);
        QVERIFY(defaults.flush());
        writeRaw(file, "garbage");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read")));
        QVERIFY(defaults.setBool(QStringLiteral("new"), true));
        QVERIFY(defaults.flush());
        QCOMPARE(readAll(file + QStringLiteral(".corrupt")), QByteArray("garbage"));
        // Only the new key: "old" was in the file that got overwritten, and the handle must not
        // restore it from memory.
        QCOMPARE(readValues(file).keys(), QStringList{QStringLiteral("new")});
    }
};

int main(int argc, char** argv)
{
    // The child modes come first, because QTest would reject their arguments as unknown options.
    // The counts include the program name: 3 is the name, the option and the path.
    if (argc == 3 && qstrcmp(argv[1], "--count-up") == 0)
        return countUp(QString::fromLocal8Bit(argv[2]));
    if (argc == 6 && qstrcmp(argv[1], "--write-keys") == 0)
        return writeKeys(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]),
                         qstrcmp(argv[5], "flush") == 0);
    QCoreApplication app(argc, argv);
    TestUserDefaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_userdefaults.moc"
