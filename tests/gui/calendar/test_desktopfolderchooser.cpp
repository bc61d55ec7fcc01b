#include "FakeFileChooserPortal.h"
#include "support/PrivateBus.h"

#include "gui/calendar/DesktopFolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kairu;
using namespace kairu::test;

namespace {

// Hidden dialogs are passed over, since a closed one can stay among the top-level widgets until it
// is deleted.
QFileDialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Keeps the event loop running until the future finishes, so replies and dialog signals can
// arrive. After 20 seconds the test is marked failed and none is returned, as result() on an
// unfinished future would block.
std::optional<QUrl> await(const QFuture<std::optional<QUrl>>& future)
{
    // The macro expands to a bare return on failure, which only a void function may hold, hence
    // the lambda. It leaves the lambda alone, not this function.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    return future.isFinished() ? future.result() : std::nullopt;
}

} // namespace

class TestDesktopFolderChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A skip here skips every test in the class, not just the set-up.
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it); no portal tests");
    }

    // Runs after every data row, failed ones too, so a dialog left open can't be mistaken for the
    // next row's. The loop ends because closing hides the dialog and openDialog() sees visible
    // ones only.
    void cleanup()
    {
        while (QFileDialog* dialog = openDialog())
            dialog->close();
    }

    // The portal's word comes back as it is; a cancel or an answer without a place is none.
    void portalAnswers_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("a folder") << 0u << QStringList{"file:///home/me/calendars"}
                                  << "file:///home/me/calendars";
        QTest::newRow("a remote place") << 0u << QStringList{"sftp://host/cal"} << "sftp://host/cal";
        QTest::newRow("cancelled") << 1u << QStringList{} << "";
        QTest::newRow("no place") << 0u << QStringList{} << "";
    }

    void portalAnswers()
    {
        QFETCH(uint, code);
        QFETCH(QStringList, uris);
        QFETCH(QString, expected);
        FakeFileChooserPortal portal(m_bus.connect(QStringLiteral("portal")));
        portal.code = code;
        portal.uris = uris;
        DesktopFolderChooser chooser(m_bus.connect(QStringLiteral("app")), {});
        const std::optional<QUrl> answer = await(chooser.chooseFolder(m_dir.path()));
        // None becomes a null string, which compares equal to the empty one in the table.
        QCOMPARE(answer ? answer->toString() : QString(), expected);
        // One request and no dialog: a cancel (code 1) is final and must not lead to a second
        // question.
        QCOMPARE(portal.calls, 1);
        QVERIFY(!openDialog());
    }

    // A folder is asked for, starting at the proposal, or the nearest folder above it while it is missing.
    void portalStartsAtTheProposal_data()
    {
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("start");
        QTest::newRow("there") << "calendars"
                               << "calendars";
        QTest::newRow("missing") << "data/calendars"
                                 << "";
    }

    void portalStartsAtTheProposal()
    {
        QFETCH(QString, proposal);
        QFETCH(QString, start);
        // The folder outlives the row, so "calendars" may already exist, which mkpath accepts. No
        // test may create "data" here, or the missing row would start there: for "data/calendars"
        // the expected start is the temporary folder itself.
        QDir(m_dir.path()).mkpath(QStringLiteral("calendars"));
        FakeFileChooserPortal portal(m_bus.connect(QStringLiteral("portal")));
        // Ends the request without a place; only the options the portal received matter here.
        portal.code = 1;
        DesktopFolderChooser chooser(m_bus.connect(QStringLiteral("app")), {});
        await(chooser.chooseFolder(m_dir.path() + u'/' + proposal));
        QCOMPARE(portal.options.value(QStringLiteral("directory")).toBool(), true);
        QCOMPARE(portal.options.value(QStringLiteral("modal")).toBool(), true);
        const QString expected = start.isEmpty() ? m_dir.path() : m_dir.path() + u'/' + start;
        // The path travels as bytes in the file system's encoding with a closing zero byte, which
        // counts in the comparison.
        QCOMPARE(portal.options.value(QStringLiteral("current_folder")).toByteArray(),
                 QFile::encodeName(expected) + QByteArray(1, '\0'));
        QCOMPARE(portal.title, DesktopFolderChooser::title());
    }

    // Without a portal, or when it cannot show its chooser, the folder dialog asks instead.
    void dialogWithoutPortal_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("accept");
        QTest::newRow("no portal, accepted") << false << true;
        QTest::newRow("no portal, cancelled") << false << false;
        QTest::newRow("portal failed, accepted") << true << true;
    }

    void dialogWithoutPortal()
    {
        QFETCH(bool, portal);
        QFETCH(bool, accept);
        const QString proposal = m_dir.path() + QStringLiteral("/calendars");
        QDir().mkpath(proposal);
        // Stays null in the rows without a portal; otherwise it must live until the answer is in.
        std::unique_ptr<FakeFileChooserPortal> desktop;
        if (portal) {
            desktop = std::make_unique<FakeFileChooserPortal>(m_bus.connect(QStringLiteral("portal")));
            desktop->code = 2;
        }
        // Declared before the chooser, whose callback refers to it. As the dialog's parent it also
        // deletes the dialog when a failed check returns early.
        QWidget window;
        DesktopFolderChooser chooser(m_bus.connect(QStringLiteral("app")), [&window] { return &window; });
        // Not awaited yet: it can't finish until the dialog below is answered.
        const QFuture<std::optional<QUrl>> future = chooser.chooseFolder(proposal);
        QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 20'000);
        QFileDialog* dialog = openDialog();
        QCOMPARE(dialog->parentWidget(), &window);
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        // Modal for its own window at most, never for the whole application.
        QVERIFY(!dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
        QCOMPARE(QDir(dialog->directory()).absolutePath(), proposal);
        // The user takes the folder shown once the dialog has read it.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->selectedFiles(), QStringList{proposal}, 20'000);
        // Through the dialog's own slots, as its buttons call them.
        QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
        const std::optional<QUrl> answer = await(future);
        QCOMPARE(answer.has_value(), accept);
        if (accept)
            QCOMPARE(answer->toLocalFile(), proposal);
    }

private:
    // Started in initTestCase(); each test opens separate "portal" and "app" connections on it.
    PrivateBus m_bus;
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestDesktopFolderChooser)
#include "test_desktopfolderchooser.moc"
