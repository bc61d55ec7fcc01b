/*
 * Exercises the desktop entry parser, its locale key expansion, the folder catalogue and the
 * lookups over a finished set of applications. Parser and lookup tests work on values in memory,
 * while the catalogue tests write entry files below a temporary folder, start a catalogue on it
 * and wait for its loaded signal before reading applications(). Each _data slot supplies the rows
 * that Qt Test feeds to the slot of the same name.
 */
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/desktopapps/DesktopEntryParser.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

// name=relative path, content
using Files = QList<QPair<QString, QByteArray>>;

// Parent folders are made per file, so "kde4/okular.desktop" works, and an empty list leaves even
// the root uncreated. A failed QVERIFY returns from this helper only; the calling test carries on
// with the failure recorded.
void writeFiles(const QString& root, const Files& files)
{
    for (const auto& [path, content] : files) {
        const QString full = root + u'/' + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        // Closed and flushed by its destructor at the end of each round, so the content is on disk
        // before the caller starts a catalogue.
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

// Exec is the name in lower case plus a field code, so app("Editor") gives the program "editor".
// The extra text lands in the same group and brings its own newlines.
QByteArray app(const QByteArray& name, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + " %U\n" + extra;
}

} // namespace

class TestDesktopApplicationCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");

        QTest::newRow("plain") << app("Editor") << true << "Editor" << "editor";
        // Both keys match the list de_AT, de that parse() passes. The general one stands first in
        // the file, so the order of the list must decide, not that of the lines.
        QTest::newRow("localised, country first")
            << app("Editor", "Name[de]=Bearbeiter\nName[de_AT]=Editor AT\n") << true << "Editor AT" << "editor";
        QTest::newRow("localised, language only") << app("Editor", "Name[de]=Bearbeiter\n") << true
                                                  << "Bearbeiter" << "editor";
        QTest::newRow("other language ignored") << app("Editor", "Name[fr]=Éditeur\n") << true << "Editor"
                                                << "editor";
        // The key file syntax in one entry: a comment and a blank line before the group, CRLF
        // endings, \s for a space and a quoted program with a space in its path. The Name in the
        // second group must neither replace the first nor count as a repeat.
        QTest::newRow("escapes and quoted program")
            << QByteArray("# c\n\n[Desktop Entry]\r\nType=Application\r\nName=A\\sB\r\nExec=\"/opt/my app/run\" "
                          "--x\r\n[Desktop Action new]\nName=New\n")
            << true << "A B" << "/opt/my app/run";
        QTest::newRow("no group") << QByteArray("Type=Application\nName=A\n") << false << "" << "";
        QTest::newRow("other group first") << QByteArray("[X]\n[Desktop Entry]\nType=Application\nName=A\n")
                                           << false << "" << "";
        // app() has already written Name=A, so this is the second Name in one group.
        QTest::newRow("repeated key") << app("A", "Name=B\n") << false << "" << "";
        QTest::newRow("repeated group") << app("A", "[Desktop Entry]\n") << false << "" << "";
        QTest::newRow("garbage line") << app("A", "just words\n") << false << "" << "";
        QTest::newRow("bad key") << app("A", "Na me=x\n") << false << "" << "";
        QTest::newRow("bad locale") << app("A", "Name[d e]=x\n") << false << "" << "";
        QTest::newRow("link, not an application")
            << QByteArray("[Desktop Entry]\nType=Link\nName=A\nURL=x\n") << false << "" << "";
        QTest::newRow("no name") << QByteArray("[Desktop Entry]\nType=Application\nExec=a\n") << false << ""
                                 << "";
        // Only the word differs from NoDisplay=true, which the catalogue rows accept.
        QTest::newRow("bad boolean") << app("A", "NoDisplay=yes\n") << false << "" << "";
        QTest::newRow("not UTF-8") << app("A\xff") << false << "" << "";
        // The value alone is 65536 bytes, so the keys around it push the input past the limit.
        QTest::newRow("over 64 KiB") << app("A", "Comment=" + QByteArray(64 * 1024, 'x') + "\n") << false
                                     << "" << "";
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(QString, program);
        const auto entry = DesktopEntryParser::parse(bytes, QStringLiteral("id"), {"de_AT", "de"});
        QCOMPARE(entry.has_value(), ok);
        // A failed parse has no entry to read, so the row ends here, after checking that a reason
        // was given.
        if (!ok) {
            QVERIFY(!entry.error().isEmpty());
            return;
        }
        QCOMPARE(entry->name, name);
        QCOMPARE(entry->execProgram, program);
    }

    void localeKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("keys");
        // The encoding is dropped and the modifier kept. Keys run from most to least specific,
        // with country before modifier: sr_RS comes ahead of sr@latin.
        QTest::newRow("full") << "sr_RS.UTF-8@latin" << QStringList{"sr_RS@latin", "sr_RS", "sr@latin", "sr"};
        QTest::newRow("country") << "de_DE.UTF-8" << QStringList{"de_DE", "de"};
        QTest::newRow("language") << "fr" << QStringList{"fr"};
        QTest::newRow("C") << "C.UTF-8" << QStringList{};
    }
    void localeKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, keys);
        QCOMPARE(DesktopEntryParser::localeKeys(locale), keys);
    }

    // A user folder over a system one, as XDG_DATA_HOME and XDG_DATA_DIRS give them.
    void catalog_data()
    {
        QTest::addColumn<Files>("user");
        QTest::addColumn<Files>("system");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name"); // empty: not installed

        QTest::newRow("system entry") << Files{} << Files{{"editor.desktop", app("Editor")}} << "editor"
                                      << "Editor";
        QTest::newRow("user entry wins")
            << Files{{"editor.desktop", app("Mine")}} << Files{{"editor.desktop", app("Editor")}} << "editor"
            << "Mine";
        // Hidden=true still claims the id for the user folder, so the system file of the same name
        // must not show through.
        QTest::newRow("hidden user entry removes the system one")
            << Files{{"editor.desktop", app("Mine", "Hidden=true\n")}} << Files{{"editor.desktop", app("Editor")}}
            << "editor" << "";
        QTest::newRow("NoDisplay still installed")
            << Files{} << Files{{"helper.desktop", app("Helper", "NoDisplay=true\n")}} << "helper" << "Helper";
        // The slash in the relative path becomes a dash in the id.
        QTest::newRow("sub-folder id") << Files{} << Files{{"kde4/okular.desktop", app("Okular")}}
                                       << "kde4-okular" << "Okular";
        // The header lacks its closing bracket, so the file does not parse. Unlike a hidden entry,
        // it must not claim the id.
        QTest::newRow("broken user entry leaves the system one")
            << Files{{"editor.desktop", QByteArray("[Desktop Entry\n")}}
            << Files{{"editor.desktop", app("Editor")}} << "editor" << "Editor";
        QTest::newRow("not a desktop file") << Files{} << Files{{"editor.txt", app("Editor")}} << "editor" << "";
        QTest::newRow("localised name") << Files{} << Files{{"editor.desktop", app("Editor", "Name[de]=Bearb\n")}}
                                        << "editor" << "Bearb";
    }
    void catalog()
    {
        // The alias also keeps the comma of the pair type out of the macro's arguments.
        QFETCH(Files, user);
        QFETCH(Files, system);
        QFETCH(QString, id);
        QFETCH(QString, name);
        // Declared before the catalogue and so destroyed after it: the folders outlive their
        // reader.
        QTemporaryDir dir;
        const QString userDir = dir.path() + QStringLiteral("/user/applications");
        const QString systemDir = dir.path() + QStringLiteral("/system/applications");
        writeFiles(userDir, user);
        writeFiles(systemDir, system);
        // The order of the folders is their precedence, highest first.
        DesktopApplicationCatalog catalog({userDir, systemDir}, {"de"});
        QSignalSpy loaded(&catalog, &DesktopApplicationCatalog::loaded);
        catalog.start();
        QTRY_VERIFY(!loaded.isEmpty()); // a quick reading may end before the wait begins
        const auto entry = catalog.applications()->entry(id);
        // A missing entry becomes an empty name, which is how the rows write "not installed".
        QCOMPARE(entry ? entry->name : QString(), name);
    }

    void lookups()
    {
        // Built straight from values, with no folder or parsing involved. Only "gone" sets the
        // last flag, and the lookups by class and by id must then both miss it.
        const auto apps = DesktopApplications::fromEntries({
            {"org.gnome.TextEditor", "Text Editor", {}, {}, "gnome-text-editor", false, false},
            {"firefox-esr", "Firefox", {}, "Firefox-esr", "/usr/lib/firefox-esr/firefox-esr", false, false},
            {"gone", "Gone", {}, "Gone", "gone", false, true},
        });
        QCOMPARE(apps.byIdIgnoringCase("ORG.GNOME.TEXTEDITOR")->id, "org.gnome.TextEditor");
        QCOMPARE(apps.byStartupWMClass("firefox-ESR")->id, "firefox-esr");
        // The path is normalised before comparing: "firefox-esr/../firefox-esr" folds to one
        // folder and then equals the Exec path.
        QCOMPARE(apps.byExecutable("/usr/lib/firefox-esr/../firefox-esr/firefox-esr")->id, "firefox-esr");
        // This Exec is a bare name, so the file name of the path is enough to match.
        QCOMPARE(apps.byExecutable("/usr/bin/gnome-text-editor")->id, "org.gnome.TextEditor");
        QVERIFY(!apps.byExecutable("/usr/bin/firefox-esr")); // an absolute Exec names its one path
        QVERIFY(!apps.byStartupWMClass("Gone"));
        QVERIFY(!apps.entry("gone"));
    }

    // A new file in a watched folder is picked up without a restart; a broken one is logged once.
    void reloadsOnChange()
    {
        QTemporaryDir dir;
        const QString apps = dir.path() + QStringLiteral("/applications");
        writeFiles(apps, {{"broken.desktop", QByteArray("nonsense")}});
        DesktopApplicationCatalog catalog({apps}, {});
        QSignalSpy loaded(&catalog, &DesktopApplicationCatalog::loaded);
        // Must come before start(): it swallows one matching warning and fails the test if none
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broken\\.desktop"));
        catalog.start();
        QTRY_VERIFY(!loaded.isEmpty()); // a quick reading may end before the wait begins
        QCOMPARE(catalog.applications()->size(), 0);
        writeFiles(apps, {{"editor.desktop", app("Editor")}});
        // applications() is asked again on every poll, so a set replaced by the re-reading is
        // seen.
        QTRY_VERIFY(catalog.applications()->entry("editor"));
        // At least two, as one write may cause more than one reading.
        QTRY_VERIFY(loaded.size() >= 2);
    }
};

// Gives the tests a core application, whose event loop the waits need, without a display.
QTEST_GUILESS_MAIN(TestDesktopApplicationCatalog)
#include "test_desktopapplicationcatalog.moc"
