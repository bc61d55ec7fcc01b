// The login item as an autostart entry in a temporary configuration tree: what it writes (and that the
// desktop's own validator accepts it), what it reads as enabled, how disabling hides a system entry, edits
// made elsewhere, and a folder it cannot write.
#include "platform/autostart/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

namespace {

// Both the user entry and the system entry in these tests are this id plus ".desktop", and the
// item has to find and write its files under that same name.
const QString id = QStringLiteral("org.example.kairu");

// Missing parent folders are made first, so a test can write into a tree that nothing has touched
// yet. An existing file is cut to the new contents, and a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A file that cannot be opened reads as an empty string, so a missing entry shows up in the
// caller's comparison.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Takes the first line that starts with the key and "=", whatever group it stands in. "Exec" does
// not match "TryExec=", and "Hidden = true" with spaces is not found. A missing key gives an empty
// string.
QString keyValue(const QString& contents, const QString& key)
{
    for (const QString& line : contents.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

// The desktop's validator's verdict: empty when it accepts the file, else what it said.
QString validatorComplaint(const QString& path)
{
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    // The wait also returns false when the program could not be started, so a machine without the
    // validator fails the test instead of passing it.
    if (!validate.waitForFinished(30'000))
        return QStringLiteral("did not finish");
    return validate.exitCode() == 0 ? QString() : QString::fromUtf8(validate.readAll());
}

} // namespace

class TestXdgAutostartLoginItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void enableWritesAValidEntry_data();
    void enableWritesAValidEntry();
    void readsTheEntry_data();
    void readsTheEntry();
    void disableRemovesTheEntry();
    void disableMasksASystemEntry();
    void editsElsewhereMoveTheState();
    void aFolderItCannotWriteReports();

private:
    // Made anew by init before each test and each data row, so no entry carries over from one to
    // the next.
    std::unique_ptr<QTemporaryDir> m_root;
    QString configHome() const { return m_root->filePath(QStringLiteral("config")); }
    QString systemDir() const { return m_root->filePath(QStringLiteral("xdg")); }
    QString entry() const { return configHome() + u"/autostart/"_qs + id + u".desktop"_qs; }
    // Calling this twice in one test gives two independent items over the same folders, which is
    // how a test checks what reached the disk rather than what an item remembers.
    std::unique_ptr<XdgAutostartLoginItem> make(const QString& program = u"/usr/bin/kairu"_qs)
    {
        return std::make_unique<XdgAutostartLoginItem>(id, program, configHome(), QStringList{systemDir()});
    }
};

void TestXdgAutostartLoginItem::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void TestXdgAutostartLoginItem::enableWritesAValidEntry_data()
{
    QTest::addColumn<QString>("program");
    // The value as it must stand in the file, beneath the C++ escaping: in the row with quotes,
    // each quote of the path ends up as two backslashes and a quote.
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain path") << u"/opt/kairu/bin/kairu"_qs << u"/opt/kairu/bin/kairu"_qs;
    QTest::newRow("spaces") << u"/home/ada/My Apps/kairu"_qs << u"\"/home/ada/My Apps/kairu\""_qs;
    // Inside quotes a quote and a dollar take a backslash, which the string's own escaping doubles.
    QTest::newRow("quote and dollar")
        << u"/tmp/say \"hi\" $HOME/kairu"_qs << u"\"/tmp/say \\\\\"hi\\\\\" \\\\$HOME/kairu\""_qs;
    // A lone percent sign would start a field code in Exec, so it is doubled. It needs no quotes
    // around the path.
    QTest::newRow("percent sign") << u"/tmp/100%/kairu"_qs << u"/tmp/100%%/kairu"_qs;
}

void TestXdgAutostartLoginItem::enableWritesAValidEntry()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    auto item = make(program);
    QSignalSpy changed(item.get(), &LoginItem::enabledChanged);
    QVERIFY(!item->isEnabled());
    QVERIFY(item->setEnabled(true));
    QVERIFY(item->isEnabled());
    // Checked without running the event loop, so the signal has to come from within setEnabled,
    // and only once even though the item's own write touches the folder.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    const QString written = readFile(entry());
    QCOMPARE(keyValue(written, u"Exec"_qs), exec);
    QCOMPARE(keyValue(written, u"Type"_qs), u"Application"_qs);
    QCOMPARE(validatorComplaint(entry()), QString());
    // A second item over the same tree reads what the first wrote.
    QVERIFY(make()->isEnabled());
}

void TestXdgAutostartLoginItem::readsTheEntry_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("enabled");
    // Ends with a newline and leaves the main group open, so a line appended to it belongs to
    // [Desktop Entry] unless it opens a group of its own.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Kairu\nExec=kairu\n";
    QTest::newRow("an entry") << head << true;
    QTest::newRow("hidden") << head + "Hidden=true\n" << false;
    QTest::newRow("hidden, spaces around the sign") << head + "Hidden = true\n" << false;
    QTest::newRow("switched off for GNOME") << head + "X-GNOME-Autostart-enabled=false\n" << false;
    QTest::newRow("switched on for GNOME") << head + "X-GNOME-Autostart-enabled=true\n" << true;
    // Only the main group decides: a reader that looked for Hidden anywhere in the file would
    // wrongly report this entry as off.
    QTest::newRow("hidden in another group only") << head + "[Desktop Action x]\nHidden=true\n" << true;
}

void TestXdgAutostartLoginItem::readsTheEntry()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, enabled);
    // Written before the item is made, so this covers the state read at construction and needs no
    // file watching.
    QVERIFY(writeFile(entry(), contents));
    QCOMPARE(make()->isEnabled(), enabled);
}

void TestXdgAutostartLoginItem::disableRemovesTheEntry()
{
    auto item = make();
    QVERIFY(item->setEnabled(true));
    // Attached after enabling, so the count below holds only what disabling reports.
    QSignalSpy changed(item.get(), &LoginItem::enabledChanged);
    QVERIFY(item->setEnabled(false));
    QVERIFY(!item->isEnabled());
    QVERIFY(!QFileInfo::exists(entry()));
    QCOMPARE(changed.count(), 1);
    // Nothing to remove: still fine, nothing reported.
    QVERIFY(item->setEnabled(false));
    QCOMPARE(changed.count(), 1);
}

void TestXdgAutostartLoginItem::disableMasksASystemEntry()
{
    // Same file name as the user's entry but in the system folder, which is how the two come to
    // stand for one login item.
    const QString system = systemDir() + u"/autostart/"_qs + id + u".desktop"_qs;
    QVERIFY(writeFile(system, "[Desktop Entry]\nType=Application\nName=Kairu\nExec=kairu\n"));
    auto item = make();
    // A system entry alone does not read as enabled here; the item turns on once the user's own
    // entry is written.
    QVERIFY(!item->isEnabled());
    QVERIFY(item->setEnabled(true));
    QVERIFY(item->isEnabled());
    QVERIFY(item->setEnabled(false));
    QVERIFY(!item->isEnabled());
    // Deleting the user's file would let the system entry take effect again, so disabling leaves a
    // file with Hidden=true in its place.
    QVERIFY(QFileInfo::exists(entry()));
    QCOMPARE(keyValue(readFile(entry()), u"Hidden"_qs), u"true"_qs);
    QCOMPARE(validatorComplaint(entry()), QString());
    QVERIFY(QFileInfo::exists(system));
}

void TestXdgAutostartLoginItem::editsElsewhereMoveTheState()
{
    auto item = make();
    QSignalSpy changed(item.get(), &LoginItem::enabledChanged);
    // The folder does not exist yet: another tool makes it and the entry.
    QVERIFY(writeFile(entry(), "[Desktop Entry]\nType=Application\nName=Kairu\nExec=kairu\n"));
    // QTRY_COMPARE runs the event loop while it waits, which lets the item hear of the change on
    // disk; a plain comparison would look too early.
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(item->isEnabled());
    // Switched off in place.
    QVERIFY(writeFile(entry(), "[Desktop Entry]\nType=Application\nName=Kairu\nExec=kairu\nHidden=true\n"));
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(!item->isEnabled());
    // The item is already off because of Hidden=true, so the removal by itself changes nothing.
    // Together with the new file it makes one step from off to on, hence a count of 3 and not 4.
    QVERIFY(QFile::remove(entry()));
    QVERIFY(writeFile(entry(), "[Desktop Entry]\nType=Application\nName=Kairu\nExec=kairu\n"));
    QTRY_COMPARE(changed.count(), 3);
    QVERIFY(item->isEnabled());
    QVERIFY(QFile::remove(entry()));
    QTRY_COMPARE(changed.count(), 4);
    QVERIFY(!item->isEnabled());
}

void TestXdgAutostartLoginItem::aFolderItCannotWriteReports()
{
    // A file where the folder should be: no write can succeed there, whoever runs the test.
    QVERIFY(writeFile(configHome() + u"/autostart"_qs, "not a folder"));
    auto item = make();
    QSignalSpy changed(item.get(), &LoginItem::enabledChanged);
    const tl::expected<void, QString> result = item->setEnabled(true);
    QVERIFY(!result);
    // The message has to name the place that failed, so that a user can find it. The check above
    // returns on success, so error() is read only when there is one.
    QVERIFY2(result.error().contains(configHome()), qPrintable(result.error()));
    QVERIFY(!item->isEnabled());
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestXdgAutostartLoginItem)
#include "test_xdgautostartloginitem.moc"
