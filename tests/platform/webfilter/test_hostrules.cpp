/*
 * Checks how the text of a website list becomes rules, and that the two users of those rules, the
 * proxy's verdict and the PAC script, get the right result from them. Each test is a table of
 * rows: the list goes through HostRules::fromList, then either refuses is asked about one host or
 * makePacScript writes the script whose lines are compared. A separate table covers lines that
 * must be dropped, since whatever survives parsing is placed inside quoted strings of the script.
 * No sockets or desktop settings are involved.
 */
#include "platform/webfilter/HostRules.h"
#include "platform/webfilter/PacScript.h"

#include <QRegularExpression>
#include <QTest>

using namespace kairu;
using Mode = HostRules::Mode;

// Lets QTest carry the mode in a typed data column.
Q_DECLARE_METATYPE(HostRules::Mode)

class TestHostRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a phase refuses, host by host: the verdict the proxy gives.
    void verdicts_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("refused");

        QTest::newRow("deny: the host") << Mode::deny << "example.com" << "example.com" << true;
        QTest::newRow("deny: a sub-domain") << Mode::deny << "example.com" << "www.example.com" << true;
        // "badexample.com" does end with "example.com", so comparing endings is not enough: a dot
        // must stand before the listed name.
        QTest::newRow("deny: a longer name is another host") << Mode::deny << "example.com" << "badexample.com"
                                                             << false;
        QTest::newRow("deny: the name inside another domain")
            << Mode::deny << "example.com" << "example.com.other.org" << false;
        // Without a scheme an entry covers the host and its sub-domains; with one it covers that
        // single host. The path "/feed" plays no part in either case.
        QTest::newRow("deny: a scheme means the host only")
            << Mode::deny << "https://example.com/feed" << "www.example.com" << false;
        QTest::newRow("deny: a scheme, the host itself") << Mode::deny << "https://example.com/feed"
                                                         << "example.com" << true;
        QTest::newRow("deny: a path and port ignored") << Mode::deny << "example.com:8080/news" << "example.com"
                                                       << true;
        QTest::newRow("deny: upper case on both sides") << Mode::deny << "News.Example.COM" << "NEWS.example.com"
                                                        << true;
        QTest::newRow("deny: trailing dot of a fully qualified name")
            << Mode::deny << "example.com" << "example.com." << true;
        // List and host are brought to the same ACE form before they are compared, so either side
        // may be written either way.
        QTest::newRow("deny: IDN entry, ACE host") << Mode::deny << "bücher.de" << "xn--bcher-kva.de" << true;
        QTest::newRow("deny: ACE entry, IDN host") << Mode::deny << "xn--bcher-kva.de" << "www.bücher.de"
                                                   << true;
        // The carriage return must not stay attached to an entry, or "example.com\r" would match
        // no host.
        QTest::newRow("deny: second line after CR LF") << Mode::deny << "a.org\r\nexample.com\r\n"
                                                       << "example.com" << true;
        // An empty list has opposite effects: in deny mode nothing is refused, in allow mode
        // everything but this machine is.
        QTest::newRow("deny: nothing listed") << Mode::deny << "" << "example.com" << false;
        QTest::newRow("allow: a listed host passes") << Mode::allow << "example.com" << "docs.example.com"
                                                     << false;
        QTest::newRow("allow: any other host is refused") << Mode::allow << "example.com" << "other.org" << true;
        QTest::newRow("allow: this machine passes") << Mode::allow << "example.com" << "localhost" << false;
        QTest::newRow("allow: a loopback address passes") << Mode::allow << "" << "127.0.0.1" << false;
        // The host arrives in brackets, as a URL writes an IPv6 address, and must still be
        // recognised as loopback.
        QTest::newRow("allow: IPv6 loopback passes") << Mode::allow << "" << "[::1]" << false;
        QTest::newRow("allow: nothing listed refuses the rest") << Mode::allow << "" << "example.com" << true;
        // A host that cannot be read as a name matches no entry, and in allow mode that means
        // refused.
        QTest::newRow("allow: an address that is no host name") << Mode::allow << "example.com" << "2001:db8::1"
                                                                << true;
    }
    void verdicts()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, list);
        QFETCH(QString, host);
        QFETCH(bool, refused);
        QCOMPARE(HostRules::fromList(mode, list).refuses(host), refused);
    }

    // Entries that do not parse, or whose host holds anything but letters, digits, "-" and ".", add nothing:
    // they could otherwise break out of the PAC file's strings.
    void entriesThatAddNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("blank inside") << "exa mple.com";
        // Surrounding blanks are not trimmed; the line is dropped as a whole.
        QTest::newRow("blank around") << " example.com";
        QTest::newRow("double quote") << "ex\"ample.com";
        // Between the quotes of a script array this would end the string and the array after
        // "a.com" and leave the rest to run as code.
        QTest::newRow("quote and script") << "a.com\"];alert(1);//";
        QTest::newRow("single quote") << "it's.com";
        QTest::newRow("backslash") << "a\\b.com";
        QTest::newRow("underscore") << "my_host.com";
        QTest::newRow("empty labels") << "a..com";
        QTest::newRow("scheme without host") << "https://";
        // Its colons and brackets are outside the permitted characters, so an IPv6 address cannot
        // be listed, even in a well-formed URL.
        QTest::newRow("IPv6 address") << "http://[2001:db8::1]/";
        QTest::newRow("only a dot") << ".";
    }
    void entriesThatAddNothing()
    {
        QFETCH(QString, line);
        QVERIFY(!HostRules::parseEntry(line));
        // A bad line costs only itself: the good line after it must be the one entry left. The
        // true is what a line without a scheme yields, namely sub-domains included.
        QVERIFY(HostRules::fromList(Mode::deny, line + QStringLiteral("\nkept.org")).entries() ==
                (QList<HostRules::Entry>{{QStringLiteral("kept.org"), true}}));
    }

    // The PAC text: which hosts it lists, as what, and where it sends the others.
    void pacScript_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("hosts");   // the exact-host array
        QTest::addColumn<QString>("domains"); // hosts with their sub-domains
        QTest::addColumn<QString>("verdict"); // the line that answers for a listed host

        // The port has to match the one given to makePacScript in pacScript(). DIRECT after the
        // proxy is the PAC fallback: a browser goes straight to the site when the proxy does not
        // answer.
        const QString toProxy = QStringLiteral("PROXY 127.0.0.1:4711; DIRECT");
        QTest::newRow("deny") << Mode::deny << "example.com\nnews.org" << "[]"
                              << "[\"example.com\", \"news.org\"]"
                              << "    return listed(host) ? \"" + toProxy + "\" : \"DIRECT\";";
        // In allow mode the expected line returns the proxy without asking listed(host).
        QTest::newRow("allow") << Mode::allow << "docs.example.com" << "[]" << "[\"docs.example.com\"]"
                               << "    return \"" + toProxy + "\";";
        QTest::newRow("deny, empty") << Mode::deny << "" << "[]" << "[]"
                                     << "    return listed(host) ? \"" + toProxy + "\" : \"DIRECT\";";
        QTest::newRow("allow, empty") << Mode::allow << "\n\n" << "[]" << "[]" << "    return \"" + toProxy + "\";";
        // The two arrays keep the two kinds of entry apart: the line with a scheme goes to hosts,
        // the one without to domains.
        QTest::newRow("a scheme") << Mode::deny << "https://example.com/path\nsub.example.com"
                                  << "[\"example.com\"]" << "[\"sub.example.com\"]"
                                  << "    return listed(host) ? \"" + toProxy + "\" : \"DIRECT\";";
        QTest::newRow("upper case and IDN") << Mode::deny << "EXAMPLE.com\nmünchen.de" << "[]"
                                            << "[\"example.com\", \"xn--mnchen-3ya.de\"]"
                                            << "    return listed(host) ? \"" + toProxy + "\" : \"DIRECT\";";
        // Only the third line survives. The text ends in a lone carriage return with no line feed,
        // which must be stripped from "ok.com" too.
        QTest::newRow("unparsable, quote, line break") << Mode::deny << "a b.com\nx\"y.com\r\nok.com\r" << "[]"
                                                       << "[\"ok.com\"]"
                                                       << "    return listed(host) ? \"" + toProxy +
                                                              "\" : \"DIRECT\";";
        // Repeats are found after lower-casing, so "OK.com" counts as the same entry as "ok.com".
        QTest::newRow("repeated entry once") << Mode::deny << "ok.com\nOK.com" << "[]" << "[\"ok.com\"]"
                                             << "    return listed(host) ? \"" + toProxy + "\" : \"DIRECT\";";
    }
    void pacScript()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, list);
        QFETCH(QString, hosts);
        QFETCH(QString, domains);
        QFETCH(QString, verdict);
        const QString pac = makePacScript(HostRules::fromList(mode, list), 4711);
        // The list is searched for whole lines, so an array with an extra, missing or reordered
        // host does not match, nor does a verdict with different indentation.
        const QStringList lines = pac.split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("var hosts = %1;").arg(hosts)));
        QVERIFY(lines.contains(QStringLiteral("var domains = %1;").arg(domains)));
        QVERIFY2(lines.contains(verdict), qPrintable(pac));
        QVERIFY(pac.contains(QStringLiteral("function FindProxyForURL(url, host) {")));
        // Only the listed hosts and the script's own words are quoted: nothing of an entry escapes its string.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        // The matches pair up quotes from the start of the script. One stray quote would shift
        // every later pair, and the text captured between strings would then run across a line
        // break, which the check below catches.
        for (auto it = quoted.globalMatch(pac); it.hasNext();) {
            const QString inside = it.next().captured(1);
            QVERIFY2(!inside.contains(u'\\') && !inside.contains(u'\n'), qPrintable(inside));
        }
        // These loopback checks are looked for in allow mode only: there an unlisted localhost
        // would otherwise be sent to the proxy, whereas a deny list already leaves it direct.
        if (mode == Mode::allow) {
            // This machine goes direct in an allow list.
            QVERIFY(pac.contains(QStringLiteral("host === \"localhost\"")));
            QVERIFY(pac.contains(QStringLiteral("shExpMatch(host, \"127.*\")")));
        }
    }
};

// A core application is enough, so the test runs without a display.
QTEST_GUILESS_MAIN(TestHostRules)
#include "test_hostrules.moc"
