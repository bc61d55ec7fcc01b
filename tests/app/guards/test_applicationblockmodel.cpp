/*
 * Checks how a block list turns into rows and how it is edited, against desktop entries written to
 * a temporary folder. The folder is filled and scanned once in initTestCase, and the tests after
 * it only read the scanned applications, so they do not depend on each other. An application's id
 * is its entry's file name without the .desktop ending. The data-driven tests pass lists of such
 * ids to the functions under test and compare the lists that come back.
 */
#include "app/guards/ApplicationBlockModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

// The block list's rows and its edits over installed applications read from a temporary data folder.
class TestApplicationBlockModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    DesktopApplications m_apps;
    // Passed to the functions under test as the application's own id, which must neither become a
    // row nor be added.
    const QString m_own = QStringLiteral("org.kairu.Kairu");

    // Creates the applications folder on first use. The file is closed when the function returns,
    // so its content is on disk before the scan. A failed QVERIFY leaves only this helper, not the
    // calling test.
    void writeEntry(const QString& file, const QString& body)
    {
        const QString path = m_home.filePath(QStringLiteral("applications/") + file);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(("[Desktop Entry]\nType=Application\n" + body).toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        writeEntry(QStringLiteral("org.example.Editor.desktop"),
                   QStringLiteral("Name=Editor\nIcon=accessories-text-editor\nExec=editor %F\n"));
        writeEntry(QStringLiteral("chat.desktop"), QStringLiteral("Name=Chat\nIcon=/opt/chat/chat.png\nExec=chat\n"));
        writeEntry(QStringLiteral("helper.desktop"), QStringLiteral("Name=Helper\nNoDisplay=true\nExec=helper\n"));
        writeEntry(QStringLiteral("gone.desktop"), QStringLiteral("Name=Gone\nHidden=true\nExec=gone\n"));
        writeEntry(QStringLiteral("org.kairu.Kairu.desktop"), QStringLiteral("Name=Kairu\nExec=kairu\n"));
        m_apps = DesktopApplications::scan({m_home.filePath(QStringLiteral("applications"))}, {});
        // Five files give four entries: the one with Hidden=true is left out, while the one with
        // NoDisplay=true counts.
        QCOMPARE(m_apps.size(), 4);
    }

    // A row consists of title, id and image, and rows follow the order of the ids. An id without
    // an installed entry keeps its row, with an empty title and no image.
    void rowsOfAList_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<ApplicationBlockModel>>("rows");
        const ApplicationBlockModel editor{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
                                           QStringLiteral("accessories-text-editor")};
        const ApplicationBlockModel chat{QStringLiteral("Chat"), QStringLiteral("chat"),
                                         QStringLiteral("/opt/chat/chat.png")};
        QTest::newRow("in list order") << QStringList{"chat", "org.example.Editor"}
                                       << QList<ApplicationBlockModel>{chat, editor};
        QTest::newRow("unknown id: no title, no icon")
            << QStringList{"org.example.Missing", "chat"}
            << QList<ApplicationBlockModel>{{QString(), "org.example.Missing", std::nullopt}, chat};
        QTest::newRow("a hidden entry counts as not installed")
            << QStringList{"gone"} << QList<ApplicationBlockModel>{{QString(), "gone", std::nullopt}};
        // "CHAT" differs from the installed "chat" only in case and is still treated as unknown.
        QTest::newRow("ids are not folded") << QStringList{"CHAT"}
                                            << QList<ApplicationBlockModel>{{QString(), "CHAT", std::nullopt}};
        // Both copies of the own id disappear, and the entry between them stays.
        QTest::newRow("our own id is never a row") << QStringList{"org.kairu.Kairu", "chat", "org.kairu.Kairu"}
                                                   << QList<ApplicationBlockModel>{chat};
        QTest::newRow("empty") << QStringList{} << QList<ApplicationBlockModel>{};
    }
    void rowsOfAList()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<ApplicationBlockModel>, rows);
        QCOMPARE(appBlockerItems(ids, &m_apps, m_own), rows);
    }

    void rowsBeforeTheFirstReadingHaveOnlyTheirIds()
    {
        // A null pointer stands for applications not read yet. "chat" is installed but gets no
        // title here, and the own id is filtered out even so.
        const QList<ApplicationBlockModel> rows = appBlockerItems({"chat", "org.kairu.Kairu"}, nullptr, m_own);
        QCOMPARE(rows, (QList<ApplicationBlockModel>{{QString(), "chat", std::nullopt}}));
    }

    void equalRowsHashAlike()
    {
        const ApplicationBlockModel a{"Chat", "chat", QStringLiteral("x")};
        ApplicationBlockModel b = a;
        QCOMPARE(qHash(a), qHash(b));
        // A difference in the image alone must make rows unequal. The set below therefore keeps a
        // and b and merges the second a into the first, giving 2.
        b.image = std::nullopt;
        QVERIFY(a != b);
        QSet<ApplicationBlockModel> set{a, b, a};
        QCOMPARE(set.size(), 2);
    }

    // Removal drops each exact match and keeps the order of the rest. An id that is not listed
    // leaves the list unchanged.
    void removing_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("middle") << QStringList{"a", "b", "c"} << "b" << QStringList{"a", "c"};
        QTest::newRow("every copy") << QStringList{"a", "b", "a"} << "a" << QStringList{"b"};
        QTest::newRow("the last leaves an empty list") << QStringList{"a"} << "a" << QStringList{};
        QTest::newRow("exact comparison") << QStringList{"Chat", "chat"} << "chat" << QStringList{"Chat"};
        QTest::newRow("absent") << QStringList{"a"} << "z" << QStringList{"a"};
    }
    void removing()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, id);
        QFETCH(QStringList, rest);
        QCOMPARE(removingApplication(list, id), rest);
    }

    // Chosen ids go after the listed ones in the order chosen. An unsuitable id is skipped on its
    // own and does not stop those after it.
    void appendingChosen_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("several in order") << QStringList{} << QStringList{"org.example.Editor", "chat"}
                                          << QStringList{"org.example.Editor", "chat"};
        QTest::newRow("after the listed ones") << QStringList{"helper"} << QStringList{"chat"}
                                               << QStringList{"helper", "chat"};
        // "chat" is already listed and keeps its place, so only the editor is appended.
        QTest::newRow("listed already: skipped, the rest kept")
            << QStringList{"chat"} << QStringList{"chat", "org.example.Editor"}
            << QStringList{"chat", "org.example.Editor"};
        QTest::newRow("chosen twice: once") << QStringList{} << QStringList{"chat", "chat"} << QStringList{"chat"};
        // Of five chosen ids only the last is added: "nope" and the empty id have no entry, "gone"
        // is hidden and the fourth is the application's own.
        QTest::newRow("unusable: skipped") << QStringList{} << QStringList{"nope", "", "gone", "org.kairu.Kairu", "chat"}
                                           << QStringList{"chat"};
        // The chooser does not offer such an entry, yet its id is accepted when given.
        QTest::newRow("a NoDisplay entry is installed") << QStringList{} << QStringList{"helper"}
                                                        << QStringList{"helper"};
    }
    void appendingChosen()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, result);
        QCOMPARE(appendingChosenApplications(list, chosen, &m_apps, m_own), result);
    }

    void theChooserOffersVisibleEntriesByName()
    {
        QStringList ids;
        for (const DesktopEntry& entry : m_apps.visibleEntries())
            ids.append(entry.id);
        // The order follows the names Chat, Editor, Kairu. The NoDisplay and Hidden entries are
        // absent, but the own application is present: it is refused on appending, not filtered
        // here.
        QCOMPARE(ids, (QStringList{"chat", "org.example.Editor", "org.kairu.Kairu"}));
    }
};

QTEST_GUILESS_MAIN(TestApplicationBlockModel)
#include "test_applicationblockmodel.moc"
