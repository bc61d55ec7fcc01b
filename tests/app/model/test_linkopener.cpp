/*
 * Checks which links openURL() hands to the desktop and in what form. Handlers registered with
 * QDesktopServices send the listed schemes to a recorder, so a test reads the recorded URLs where
 * a browser or mail program would otherwise start. The handlers stay in place for the whole run,
 * while the recorded list is emptied before each row. Refused links are also checked through the
 * debug message they must log.
 */
#include "app/model/LinkOpener.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using namespace kairu;

namespace {

// Stands in for the desktop's handlers, so the test sees what would be opened and nothing leaves.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this by the name given in initTestCase(), so it must remain a slot
    // called open that takes a QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// Schemes that must be refused are listed as well: if one were opened by mistake, the recorder
// would catch it and the test would fail without starting a program. A row with a new scheme needs
// an entry here.
const QStringList schemes{"http",     "https", "mailto", "file",      "javascript",
                          "vbscript", "data",  "kairu",  "shortcuts", "ftp"};

} // namespace

class TestLinkOpener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void opensOnlyAllowedSchemes_data();
    void opensOnlyAllowedSchemes();
    void invalidTextOpensNothing_data();
    void invalidTextOpensNothing();
    void mailLinksLoseAttachments_data();
    void mailLinksLoseAttachments();

private:
    UrlRecorder m_recorder;
};

void TestLinkOpener::initTestCase()
{
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
}

void TestLinkOpener::cleanupTestCase()
{
    // QDesktopServices keeps a pointer to the recorder, so the handlers have to go before the
    // recorder is destroyed.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// Qt Test calls this before each data row too. Otherwise a URL opened by one row would still be
// there when the next expects none.
void TestLinkOpener::init()
{
    m_recorder.opened.clear();
}

void TestLinkOpener::opensOnlyAllowedSchemes_data()
{
    QTest::addColumn<QString>("text");
    // An extra scheme that the caller permits for this call, on top of the web and mail schemes;
    // empty means no extra one.
    QTest::addColumn<QString>("allowedScheme");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << "https://example.com/a?b=c" << QString() << true;
    QTest::newRow("http") << "http://example.com" << QString() << true;
    QTest::newRow("mailto") << "mailto:help@example.com" << QString() << true;
    QTest::newRow("scheme in capitals") << "HTTPS://example.com" << QString() << true;
    QTest::newRow("file refused") << "file:///etc/passwd" << QString() << false;
    QTest::newRow("script refused") << "javascript:alert(1)" << QString() << false;
    QTest::newRow("own scheme refused unless named") << "kairu://start" << QString() << false;
    QTest::newRow("own scheme when named") << "kairu://start"
                                           << "kairu" << true;
    // The comparison ignores case, for the named scheme as well as for the built-in ones.
    QTest::newRow("named scheme in other case") << "Shortcuts://x-callback-url/run"
                                                << "shortcuts" << true;
    QTest::newRow("naming one scheme opens no other") << "ftp://example.com"
                                                      << "kairu" << false;
    QTest::newRow("naming one scheme keeps web") << "https://example.com"
                                                 << "kairu" << true;
    QTest::newRow("no scheme") << "example.com" << QString() << false;
    // From here on the caller names the very scheme of the link, and it is refused nevertheless:
    // javascript, vbscript, file and data cannot be unlocked by naming them.
    QTest::newRow("script refused though named") << "javascript:alert(1)"
                                                 << "javascript" << false;
    QTest::newRow("script in other case refused though named") << "JavaScript:alert(1)"
                                                               << "JAVASCRIPT" << false;
    QTest::newRow("vbscript refused though named") << "vbscript:msgbox(1)"
                                                   << "vbscript" << false;
    QTest::newRow("file refused though named") << "file:///home/me/.ssh/id_ed25519"
                                               << "file" << false;
    QTest::newRow("data refused though named") << "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg=="
                                               << "data" << false;
}

void TestLinkOpener::opensOnlyAllowedSchemes()
{
    QFETCH(QString, text);
    QFETCH(QString, allowedScheme);
    QFETCH(bool, opens);

    // This has to be set up before the call. It is a check as well, because Qt Test fails a row
    // whose announced message never arrives.
    if (!opens)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Not opening a link with the scheme"));
    openURL(text, allowedScheme);
    if (opens)
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(text)});
    else
        QVERIFY(m_recorder.opened.isEmpty());
}

void TestLinkOpener::invalidTextOpensNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged"); // the scheme alone: the rest may hold a token
    // With no scheme to report, the message says "(none)".
    QTest::newRow("empty") << QString() << "(none)";
    QTest::newRow("blank inside") << "https://exa mple.com"
                                  << "https";
    QTest::newRow("bad port") << "https://example.com:port/?token=s3cr3t"
                              << "https";
    // QUrl's default tolerant parsing would accept the blank in this query; the row expects the
    // link to be refused all the same.
    QTest::newRow("callback with a token") << "kairu://x-success?access_token=ab cd"
                                           << "kairu";
}

void TestLinkOpener::invalidTextOpensNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    // The text is matched as a whole, so a message that also contained the rest of the link would
    // fail the row.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(u"A link with the scheme " + logged + u" is not a valid URL"));
    // kairu is permitted here so that the last row is refused for its bad syntax and not for its
    // scheme.
    openURL(text, QStringLiteral("kairu"));
    QVERIFY(m_recorder.opened.isEmpty());
}

void TestLinkOpener::mailLinksLoseAttachments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("attach") << "mailto:help@example.com?subject=Hi&attach=/home/me/.ssh/id_ed25519"
                            << "mailto:help@example.com?subject=Hi";
    // Keys are matched without regard to case, and removing the first one must leave a well-formed
    // query behind.
    QTest::newRow("attachment first, in capitals")
        << "mailto:help@example.com?ATTACHMENT=%2Fetc%2Fshadow&body=Thanks"
        << "mailto:help@example.com?body=Thanks";
    // %61 is the letter a, so the key has to be decoded before it is compared. As nothing else
    // remains, the question mark goes too.
    QTest::newRow("key spelled with an escape") << "mailto:help@example.com?att%61ch=/etc/passwd"
                                                << "mailto:help@example.com";
    // The parameters that stay keep their order and their escapes, as in Re%3A%20notes.
    QTest::newRow("several, others kept in order")
        << "mailto:a@example.com?cc=b@example.com&attach=x&subject=Re%3A%20notes&attachment=y"
        << "mailto:a@example.com?cc=b@example.com&subject=Re%3A%20notes";
    QTest::newRow("nothing to drop") << "mailto:help@example.com?subject=Hi"
                                     << "mailto:help@example.com?subject=Hi";
}

void TestLinkOpener::mailLinksLoseAttachments()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    openURL(text);
    // The link itself must still be opened, once. This check also protects first(), which needs a
    // non-empty list.
    QCOMPARE(m_recorder.opened.size(), 1);
    // Fully encoded, so that escapes are compared as they would be passed on; the default form
    // would show %20 as a blank.
    QCOMPARE(m_recorder.opened.first().toString(QUrl::FullyEncoded), opened);
}

// QDesktopServices is part of Qt GUI, so this test runs with a GUI application object and not just
// a core one.
QTEST_MAIN(TestLinkOpener)
#include "test_linkopener.moc"
