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
    void open(const QUrl& url) { opened.append(url); }
};

const QStringList schemes{"http", "https", "mailto", "file", "javascript", "kairu", "shortcuts", "ftp"};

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
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestLinkOpener::init()
{
    m_recorder.opened.clear();
}

void TestLinkOpener::opensOnlyAllowedSchemes_data()
{
    QTest::addColumn<QString>("text");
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
    QTest::newRow("named scheme in other case") << "Shortcuts://x-callback-url/run"
                                                << "shortcuts" << true;
    QTest::newRow("naming one scheme opens no other") << "ftp://example.com"
                                                      << "kairu" << false;
    QTest::newRow("naming one scheme keeps web") << "https://example.com"
                                                 << "kairu" << true;
    QTest::newRow("no scheme") << "example.com" << QString() << false;
}

void TestLinkOpener::opensOnlyAllowedSchemes()
{
    QFETCH(QString, text);
    QFETCH(QString, allowedScheme);
    QFETCH(bool, opens);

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
    QTest::newRow("empty") << QString();
    QTest::newRow("blank inside") << "https://exa mple.com";
    QTest::newRow("bad port") << "https://example.com:port/";
}

void TestLinkOpener::invalidTextOpensNothing()
{
    QFETCH(QString, text);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(text + u" is not a valid URL"));
    openURL(text);
    QVERIFY(m_recorder.opened.isEmpty());
}

QTEST_MAIN(TestLinkOpener)
#include "test_linkopener.moc"
