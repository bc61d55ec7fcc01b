/*
 * Table-driven checks of how version texts are padded and compared, when an alert is due, and
 * which update feeds are read and what version they yield. A slot ending in _data fills a table,
 * and QtTest then runs the slot of the same name without that ending once per row, which takes its
 * columns by name with QFETCH. A column name or type must therefore be the same in both slots. The
 * functions under test are static and the rows share no state, so they can run in any order or
 * alone.
 */
#include "app/shell/MacDirectVersionProvider.h"
#include "app/shell/VersionChecker.h"
#include "support/WarningCounter.h"

#include <QtTest>

using namespace kairu;

// Test columns are carried by metatype, and this declares the optional used by the address column
// of feedFromBuild. It has to stand outside any namespace and ahead of that first use.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestVersionChecker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void padding_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("padded");
        // Each piece is filled up to three digits and the dots are dropped: 1, 2, 3 become 001,
        // 002, 003.
        QTest::newRow("three pieces") << "1.2.3"
                                      << "001002003";
        QTest::newRow("two digits") << "2.10"
                                    << "002010";
        // A word keeps its place as 000 instead of being dropped, so pieces after it would not
        // move up.
        QTest::newRow("a word is 0") << "1.2.beta"
                                     << "001002000";
        // No pieces give no text at all, not 000.
        QTest::newRow("empty") << ""
                               << "";
        // The split gives 1, nothing, 2, nothing. The two empty pieces go, so 2 becomes the second
        // piece.
        QTest::newRow("empty pieces dropped") << "1..2."
                                              << "001002";
        // Three digits are the least width, not a limit: 001 and 1000 join to seven characters.
        // This uneven width is what spoils the order of padded texts.
        QTest::newRow("four digits stay four") << "1.1000"
                                               << "0011000";
        // A piece is read as a number before it is padded, so 007 is 7 and comes out as 007 again,
        // while 01 grows to 001.
        QTest::newRow("leading zeros read away") << "01.007"
                                                 << "001007";
        // Twenty nines do not fit even an unsigned 64-bit integer. The failed read counts as 0,
        // just as a word does.
        QTest::newRow("too large to read is 0") << "1.99999999999999999999"
                                                << "001000";
    }

    void padding()
    {
        QFETCH(QString, version);
        QFETCH(QString, padded);
        QCOMPARE(VersionChecker::appendVersionSectionWithPadding(version), padded);
    }

    // Numbers piece by piece, a missing piece 0: where the padded texts misorder, these do not.
    void comparison_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        // The sign of the result: -1 when local is older, 0 when equal, 1 when local is newer.
        QTest::addColumn<int>("expected");
        // As plain text 1.10.0 would come first, since the character 1 sorts before 9. As numbers
        // 9 is less than 10.
        QTest::newRow("1.9.0 < 1.10.0") << "1.9.0"
                                        << "1.10.0" << -1;
        // The first piece that differs decides: 2 is above 1, so the 10 and the 5 have no say.
        QTest::newRow("2.0 > 1.10.5") << "2.0"
                                      << "1.10.5" << 1;
        QTest::newRow("1.2 < 1.2.1") << "1.2"
                                     << "1.2.1" << -1;
        // The padded texts put 001002 before 001002000 and would offer 1.2.0 to 1.2.
        QTest::newRow("1.2 = 1.2.0") << "1.2"
                                     << "1.2.0" << 0;
        // The longer text may be on either side and longer by more than one piece.
        QTest::newRow("1.2.0.0 = 1.2") << "1.2.0.0"
                                       << "1.2" << 0;
        // The padded texts put 0011000 before 001999.
        QTest::newRow("1.999 < 1.1000") << "1.999"
                                        << "1.1000" << -1;
        QTest::newRow("1.1000 > 1.999") << "1.1000"
                                        << "1.999" << 1;
        // Here beta is read as 0, so this is 1.2.0 against 1.2.1.
        QTest::newRow("a word counts as 0") << "1.2.beta"
                                            << "1.2.1" << -1;
        QTest::newRow("same") << "3.4.5"
                              << "3.4.5" << 0;
    }

    void comparison()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(int, expected);
        QCOMPARE(VersionChecker::compareVersions(local, remote), expected);
        // Swapping the arguments must flip the sign. This catches a comparison that fills in
        // missing pieces on one side but not on the other.
        QCOMPARE(VersionChecker::compareVersions(remote, local), -expected);
    }

    // The alert asks only for a newer major or minor number, of versions that are numbers throughout.
    void alertRule_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("ahead");
        QTest::newRow("major") << "1.9.9"
                               << "2.0.0" << true;
        QTest::newRow("minor") << "1.9.9"
                               << "1.10.0" << true;
        // Newer by compareVersions, yet major 1 and minor 9 are equal on both sides, so no alert.
        QTest::newRow("patch only") << "1.9.9"
                                    << "1.9.10" << false;
        QTest::newRow("same") << "1.9"
                              << "1.9" << false;
        // The minor number counts only when the majors are equal: 10 is above 0, but major 1 is
        // below 2.
        QTest::newRow("older major, newer minor") << "2.0"
                                                  << "1.10" << false;
        QTest::newRow("two pieces each") << "1.2"
                                         << "1.3" << true;
        // Unlike in compareVersions, a missing minor number is not taken as 0 here. Both sides
        // need two pieces, even where the major alone would decide.
        QTest::newRow("feed of one piece") << "1.2"
                                           << "2" << false;
        QTest::newRow("app of one piece") << "1"
                                          << "2.0" << false;
        // The word stands in the third piece, which takes no part in the rule, and still rules the
        // version out.
        QTest::newRow("a word in the feed") << "1.2.0"
                                            << "2.0.beta" << false;
        QTest::newRow("a word in the app") << "1.x"
                                           << "2.0" << false;
        // After the empty pieces are dropped this is 1.2 against 1.3, two pieces each.
        QTest::newRow("empty pieces dropped") << "1..2"
                                              << "1.3." << true;
    }

    void alertRule()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, ahead);
        QCOMPARE(VersionChecker::isMajorOrMinorAhead(local, remote), ahead);
    }

    void localVersion()
    {
        // The result is the padded form, not the text given. The inner parentheses keep the comma
        // between the template arguments from splitting the macro's own arguments.
        QCOMPARE(VersionChecker::getLocalVersionString(QStringLiteral("1.2.3")),
                 (tl::expected<QString, VersionError>(QStringLiteral("001002003"))));
        const auto missing = VersionChecker::getLocalVersionString(std::nullopt);
        // Checked first because error() may be called only on a result that holds no value.
        QVERIFY(!missing);
        QCOMPARE(missing.error().localizedDescription(),
                 QStringLiteral("Invalid bundle identifier. Make sure it exists"));
    }

    // The first element wins; its text is taken as written, up to the nearest closing tag on the same line.
    void feedParsing_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("version"); // empty: none
        const QString item =
            QStringLiteral("<item><rel:shortVersionString>%1</rel:shortVersionString></item>");
        QTest::newRow("one") << item.arg("2.1.0") << "rel"
                             << "2.1.0";
        QTest::newRow("first wins") << item.arg("3.0") + item.arg("2.9") << "rel"
                                    << "3.0";
        QTest::newRow("other prefix") << item.arg("3.0") << "up"
                                      << "";
        // With an empty prefix the tag is looked for without a colon.
        QTest::newRow("no prefix") << "<shortVersionString>4.2</shortVersionString>"
                                   << ""
                                   << "4.2";
        QTest::newRow("none") << "<rss><channel/></rss>"
                              << "rel"
                              << "";
        // The line break stands between the text and its closing tag, so the two are not on one
        // line and nothing is found.
        QTest::newRow("across lines") << "<rel:shortVersionString>1.0\n</rel:shortVersionString>"
                                      << "rel"
                                      << "";
        // Used as a regular expression, r.l would match rel and yield 5.0. The prefix has to be
        // matched letter by letter.
        QTest::newRow("a prefix is no pattern") << item.arg("5.0") << "r.l"
                                                << "";
    }

    void feedParsing()
    {
        QFETCH(QString, feed);
        QFETCH(QString, prefix);
        QFETCH(QString, version);
        const auto found = MacDirectVersionProvider::versionIn(feed, prefix);
        QCOMPARE(found.value_or(QString()), version);
        // The line above turns "none" into an empty text, so it cannot tell a missing version from
        // an empty one that was found. This line does.
        QCOMPARE(found.has_value(), !version.isEmpty());
    }

    // https anywhere, plain http only to this machine.
    void feedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("https") << "https://example.org/feed.xml" << true;
        QTest::newRow("http elsewhere") << "http://example.org/feed.xml" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/feed.xml" << true;
        QTest::newRow("http localhost") << "http://localhost/feed.xml" << true;
        QTest::newRow("http IPv6 loopback") << "http://[::1]/feed.xml" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // Three slashes leave the host empty, and the right scheme does not make up for that.
        QTest::newRow("no host") << "https:///feed.xml" << false;
        QTest::newRow("not a URL") << "feed" << false;
    }

    void feedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QCOMPARE(MacDirectVersionProvider::feedURL(text).has_value(), read);
    }

    // The feed a build names: one the app reads turns the checks on; none set leaves them off quietly; any
    // other turns them off with one line in the log, and the program goes on.
    void feedFromBuild_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("warnings");
        QTest::newRow("none set") << std::optional<QString>() << false << 0;
        QTest::newRow("https") << std::optional<QString>(u"https://example.org/feed.xml"_qs) << true << 0;
        QTest::newRow("http loopback")
            << std::optional<QString>(u"http://127.0.0.1:8080/feed.xml"_qs) << true << 0;
        QTest::newRow("http elsewhere")
            << std::optional<QString>(u"http://example.org/feed.xml"_qs) << false << 1;
        QTest::newRow("ftp") << std::optional<QString>(u"ftp://example.org/feed.xml"_qs) << false << 1;
        // Two faults at once: a space in the host, and a port above the highest possible, 65535.
        QTest::newRow("malformed") << std::optional<QString>(u"https://exa mple.org:99999/"_qs) << false << 1;
        QTest::newRow("no host") << std::optional<QString>(u"https:///feed.xml"_qs) << false << 1;
    }

    void feedFromBuild()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(bool, on);
        QFETCH(int, warnings);
        // Made before the call, so that a warning logged during it is counted.
        WarningCounter counter("kairu.update");
        const auto feed = MacDirectVersionProvider::feedFrom(address, u"rel"_qs);
        QCOMPARE(feed.has_value(), on);
        if (feed) {
            // The comparison above has already ended a row whose result is unexpected, and each
            // row that expects a feed has an address, so the optional may be read here.
            QCOMPARE(feed->appcastURL, QUrl(*address));
            QCOMPARE(feed->namespacePrefix, u"rel"_qs);
        }
        QCOMPARE(counter.count(), warnings);
    }
};

// A QCoreApplication is enough, so the test runs without a display. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVersionChecker)
#include "test_versionchecker.moc"
