// The two save dialogs: the desktop's file chooser portal, played by a stand-in on a private bus, with the
// toolkit's dialog asked where the bus has no such portal; and the toolkit's dialog itself, driven offscreen.
// Only a file on this computer is ever answered.
#include "support/PrivateBus.h"

#include "gui/preferences/FileDialogSavePanel.h"
#include "gui/preferences/PortalSavePanel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Has to stand at global scope with the full type name, because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(kairu::SavePanelAnswer)

namespace {

// Both fake portals below claim this one name and path, so only one of them can stand in for the
// desktop at a time.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Three different texts, so a title, button label or file name put in the wrong place is noticed
// when the tests compare them one by one.
const SavePanelRequest request{u"Save Exported Sessions"_qs, u"Save"_qs, u"Kairu.csv"_qs};

// Keeps every answer a dialog gives.
struct Answers
{
    // The callback points to this object, so the object has to outlive any panel that may still
    // answer. All answers are kept, not just the last, so that a second one can be seen.
    SavePanelPresentable::Completion completion()
    {
        return [this](const SavePanelAnswer& answer) { received.append(answer); };
    }
    QList<SavePanelAnswer> received;
};

// Stands in for the toolkit's dialog behind the portal.
class RecordingSavePanel final : public SavePanelPresentable
{
public:
    void present(const SavePanelRequest& request, Completion completion) override
    {
        requests.append(request);
        // Answers inside present() itself, before it returns, so whoever calls it must be ready
        // for the answer by then.
        completion(answer);
    }
    // No portal case uses this path, so an answer that holds it can only have come from the
    // fallback.
    SavePanelAnswer answer = std::optional<QString>(u"/home/someone/fallback.csv"_qs);
    QList<SavePanelRequest> requests;
};

// Turns the three kinds of answer into one comparable text: an error is "refused", a success
// without a path is "cancelled", and a success with a path is that path.
QString describe(const SavePanelAnswer& answer)
{
    if (!answer)
        return u"refused"_qs;
    return answer->value_or(u"cancelled"_qs);
}

} // namespace

// The desktop's file chooser: it notes each SaveFile call and answers it when the test says so, on the
// request object the call names, as the desktop does.
class FakeFileChooserPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    struct Call
    {
        QString parentWindow;
        QString title;
        QVariantMap options;
        QString requestPath;
    };

    // The object goes up before the name is claimed, so a caller that sees the name also finds the
    // object. The destructor goes the other way round.
    explicit FakeFileChooserPortal(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.registerObject(portalPath, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(portalService);
    }
    ~FakeFileChooserPortal() override
    {
        // Giving the name back matters between data rows: each row sets up its own portal, and a
        // name left behind would make a missing portal look present.
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
    }

    // Answers the latest call, so at least one must have arrived. The result says only that the
    // signal was sent; the receiver sees it later, which is why the tests then wait for the
    // answer.
    bool respond(uint code, const QVariantMap& results)
    {
        QDBusMessage response = QDBusMessage::createSignal(calls.last().requestPath,
                                                           QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        // The order is part of the signal's signature: first the number for how the dialog ended,
        // then the map of results.
        response << code << results;
        return m_bus.send(response);
    }

    QList<Call> calls;

public Q_SLOTS:
    // Qt fills in the last parameter with the incoming message itself; it is not an argument of
    // the D-Bus call. The slot uses it to learn who is calling.
    QDBusObjectPath SaveFile(const QString& parentWindow, const QString& title, const QVariantMap& options,
                             const QDBusMessage& message)
    {
        // The request path is built from the caller's unique name and its token. ":1.42" loses the
        // colon and has its dot replaced, giving "1_42", so with the token "t1" the path ends in
        // "request/1_42/t1".
        QString sender = message.service();
        sender.remove(0, 1);
        sender.replace(u'.', u'_');
        const QString path = u"/org/freedesktop/portal/desktop/request/"_qs + sender + u'/' +
                             options.value(u"handle_token"_qs).toString();
        calls.append({parentWindow, title, options, path});
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

// A portal of the desktop that has no file chooser.
class FakeOtherPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Takes the same name and path as the file chooser but has another interface. The bus
    // therefore finds a portal, and it is the SaveFile call that fails, not the search for the
    // service.
    explicit FakeOtherPortal(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.registerObject(portalPath, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(portalService);
    }
    ~FakeOtherPortal() override
    {
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
    }

public Q_SLOTS:
    uint ReadAll() { return 0; }

private:
    QDBusConnection m_bus;
};

class TestSavePanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void portalAnswersOnlyALocalFile_data();
    void portalAnswersOnlyALocalFile();
    void withoutAFileChooserTheToolkitDialogAsks_data();
    void withoutAFileChooserTheToolkitDialogAsks();
    void anAnswerAfterThePanelIsGoneIsDropped();
    void toolkitDialogAnswersOnce_data();
    void toolkitDialogAnswersOnce();

private:
    // One bus serves the whole class. The tests open separate connections on it for the portal and
    // the application, so their messages really cross the bus.
    PrivateBus m_bus;
    bool m_busStarted = false;
};

void TestSavePanels::initTestCase()
{
    // The result is kept and not verified, so a computer without dbus-daemon skips only the portal
    // tests and still runs those of the toolkit's dialog.
    m_busStarted = m_bus.start();
}

void TestSavePanels::portalAnswersOnlyALocalFile_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QVariantMap>("results");
    QTest::addColumn<QString>("answer");

    // Wraps the addresses the way the portal's results hold them: a string list under "uris".
    const auto uris = [](QStringList list) { return QVariantMap{{u"uris"_qs, list}}; };
    QTest::newRow("a chosen file") << 0u << uris({u"file:///home/someone/Kairu.csv"_qs})
                                   << u"/home/someone/Kairu.csv"_qs;
    QTest::newRow("a name with a space")
        << 0u << uris({u"file:///home/someone/my%20sessions.csv"_qs}) << u"/home/someone/my sessions.csv"_qs;
    // A host of "localhost" still means this computer and is left out of the path, while the host
    // "server" further down is refused.
    QTest::newRow("this computer by name")
        << 0u << uris({u"file://localhost/tmp/Kairu.csv"_qs}) << u"/tmp/Kairu.csv"_qs;
    QTest::newRow("cancelled") << 1u << QVariantMap() << u"cancelled"_qs;
    // Any code other than 0 in these cases means that there is no file and no error either, so 2
    // reads as cancelled just like 1.
    QTest::newRow("ended otherwise") << 2u << QVariantMap() << u"cancelled"_qs;
    QTest::newRow("a web address") << 0u << uris({u"https://example.com/Kairu.csv"_qs}) << u"refused"_qs;
    QTest::newRow("another computer") << 0u << uris({u"file://server/share/Kairu.csv"_qs}) << u"refused"_qs;
    QTest::newRow("a folder") << 0u << uris({u"file:///home/someone/"_qs}) << u"refused"_qs;
    QTest::newRow("a relative name") << 0u << uris({u"file:Kairu.csv"_qs}) << u"refused"_qs;
    // Code 0 says the user chose something, so an empty list is an error here and not a
    // cancellation.
    QTest::newRow("no file") << 0u << uris({}) << u"refused"_qs;
    QTest::newRow("two files") << 0u << uris({u"file:///a.csv"_qs, u"file:///b.csv"_qs}) << u"refused"_qs;
    // The address would do by itself, but it comes as a single string where a list belongs, so the
    // type alone gets it refused.
    QTest::newRow("not a list") << 0u << QVariantMap{{u"uris"_qs, u"file:///a.csv"_qs}} << u"refused"_qs;
}

void TestSavePanels::portalAnswersOnlyALocalFile()
{
    if (!m_busStarted)
        QSKIP("dbus-daemon is not installed");
    QFETCH(uint, code);
    QFETCH(QVariantMap, results);
    QFETCH(QString, answer);

    FakeFileChooserPortal portal(m_bus.connect(u"portal"_qs));
    auto fallback = std::make_shared<RecordingSavePanel>();
    PortalSavePanel panel(m_bus.connect(u"app"_qs), fallback);
    Answers answers;
    panel.present(request, answers.completion());

    // Waits by running events, which also lets the fake portal in this same thread receive the
    // call.
    QTRY_COMPARE(portal.calls.size(), 1);
    const FakeFileChooserPortal::Call& call = portal.calls.first();
    QCOMPARE(call.title, request.title);
    QCOMPARE(call.parentWindow, QString()); // no window to open over
    QCOMPARE(call.options.value(u"accept_label"_qs).toString(), request.prompt);
    QCOMPARE(call.options.value(u"current_name"_qs).toString(), request.proposedName);
    QCOMPARE(call.options.value(u"modal"_qs), QVariant(false));
    // The folder travels as bytes that must end in a zero byte, not as a string.
    QVERIFY(call.options.value(u"current_folder"_qs).toByteArray().endsWith('\0'));
    // The portal has taken the call but the user has not chosen yet, so nothing may have been
    // answered.
    QVERIFY(answers.received.isEmpty());

    QVERIFY(portal.respond(code, results));
    QTRY_COMPARE(answers.received.size(), 1);
    QCOMPARE(describe(answers.received.first()), answer);
    // A refusal has to carry a text that says why; an empty one would leave nothing to show.
    if (!answers.received.first())
        QVERIFY(!answers.received.first().error().isEmpty());
    // Once the portal has taken the call, the toolkit's dialog stays out of it, even where the
    // portal's answer is refused. Otherwise the user would be asked twice.
    QVERIFY(fallback->requests.isEmpty());
}

void TestSavePanels::withoutAFileChooserTheToolkitDialogAsks_data()
{
    QTest::addColumn<bool>("otherPortal");
    QTest::addColumn<bool>("connected");
    QTest::newRow("no portal on the bus") << false << true;
    QTest::newRow("a portal without a file chooser") << true << true;
    QTest::newRow("no session bus") << false << false;
}

void TestSavePanels::withoutAFileChooserTheToolkitDialogAsks()
{
    if (!m_busStarted)
        QSKIP("dbus-daemon is not installed");
    QFETCH(bool, otherPortal);
    QFETCH(bool, connected);

    std::unique_ptr<FakeOtherPortal> portal;
    if (otherPortal)
        portal = std::make_unique<FakeOtherPortal>(m_bus.connect(u"portal"_qs));
    auto fallback = std::make_shared<RecordingSavePanel>();
    const QDBusConnection bus =
        connected ? m_bus.connect(u"app"_qs)
                  : QDBusConnection::connectToBus(u"unix:path=/nonexistent/kairu-bus"_qs, u"nowhere"_qs);
    PortalSavePanel panel(bus, fallback);
    Answers answers;
    panel.present(request, answers.completion());

    QTRY_COMPARE(answers.received.size(), 1);
    // Exactly one request, equal to the original, so the fallback asks with the same title, label
    // and file name.
    QCOMPARE(fallback->requests, QList<SavePanelRequest>{request});
    QCOMPARE(describe(answers.received.first()), u"/home/someone/fallback.csv"_qs);
}

void TestSavePanels::anAnswerAfterThePanelIsGoneIsDropped()
{
    if (!m_busStarted)
        QSKIP("dbus-daemon is not installed");
    FakeFileChooserPortal portal(m_bus.connect(u"portal"_qs));
    QDBusConnection app = m_bus.connect(u"app"_qs);
    // Lives outside the block below, because the late answer must have somewhere valid to land if
    // it were delivered after all.
    Answers answers;
    {
        // The panel ends with this block while its request is still open. The connection `app`
        // outlives it, so the signal can still reach the application's side.
        PortalSavePanel panel(app, std::make_shared<RecordingSavePanel>());
        panel.present(request, answers.completion());
        QTRY_COMPARE(portal.calls.size(), 1);
    }
    QVERIFY(portal.respond(0, {{u"uris"_qs, QStringList{u"file:///tmp/late.csv"_qs}}}));
    // A second panel's answer travels the same way after the first one's, so once it is in, the first one
    // had its chance.
    PortalSavePanel later(app, std::make_shared<RecordingSavePanel>());
    Answers laterAnswers;
    later.present(request, laterAnswers.completion());
    QTRY_COMPARE(portal.calls.size(), 2);
    // respond() takes the latest call, which now belongs to the second panel. Code 1 gives it a
    // cancellation.
    QVERIFY(portal.respond(1, {}));
    QTRY_COMPARE(laterAnswers.received.size(), 1);
    QVERIFY(answers.received.isEmpty());
}

void TestSavePanels::toolkitDialogAnswersOnce_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestSavePanels::toolkitDialogAnswersOnce()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QWidget window;
    // The panel asks for its parent window through a function. The dialog becomes a child of that
    // window, which is how the test finds it.
    FileDialogSavePanel panel([&window] { return &window; });
    Answers answers;
    panel.present(request, answers.completion());

    QFileDialog* dialog = window.findChild<QFileDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), request.title);
    QCOMPARE(dialog->labelText(QFileDialog::Accept), request.prompt);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // value(0) gives an empty text if nothing is selected, so a missing proposal fails the
    // comparison instead of stopping the program.
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), request.proposedName);
    QVERIFY(answers.received.isEmpty()); // opened without waiting for the user

    // The folder is new and empty, so the dialog has no existing file to ask about before it
    // accepts the name.
    const QString path = dir.filePath(u"sessions.csv"_qs);
    if (accept) {
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
    } else {
        dialog->reject();
    }
    QTRY_COMPARE(answers.received.size(), 1);
    QCOMPARE(describe(answers.received.first()), accept ? path : u"cancelled"_qs);
    // Waiting for the deletion gives a second answer, for instance one sent on closing, time to
    // arrive before the count is checked again.
    QTRY_VERIFY(!window.findChild<QFileDialog*>()); // closed and deleted, without a second answer
    QCOMPARE(answers.received.size(), 1);
}

QTEST_MAIN(TestSavePanels)
#include "test_savepanels.moc"
