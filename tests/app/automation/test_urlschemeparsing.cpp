/*
 * Checks the plain functions that stand between a raw link and its handler: splitting the query
 * into parameters, turning a path into a menu raw value, converting between camel and kebab case,
 * and validating the parameters. Each is called directly with a table of inputs, so no services or
 * event loop are involved. The results build on each other: the hash that urlParams returns has
 * the form that URLSchemeParams::check takes, and absent and empty values must stay distinct
 * through both.
 */
#include "app/automation/types/MenuPathNormalization.h"
#include "app/automation/types/URLParams.h"
#include "app/automation/types/URLSchemeParams.h"

#include <QTest>

using namespace kairu;

using Params = QHash<QString, QString>;

class TestURLSchemeParsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void params_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Params>("expected");
        QTest::newRow("no query") << "kairu:///pause" << Params{};
        QTest::newRow("empty query") << "kairu:///pause?" << Params{};
        // The query is split at & before decoding, so the encoded %26 ends up inside the value and
        // does not start a new parameter.
        QTest::newRow("percent-decoded")
            << "kairu:///start?intent=Write%20report%26more" << Params{{"intent", "Write report&more"}};
        // Form decoding would turn a+b into "a b". Here a literal plus and %2B both give a plus,
        // which passwords and "+10" durations depend on.
        QTest::newRow("plus stays plus") << "kairu:///start?intent=a+b%2Bc" << Params{{"intent", "a+b+c"}};
        QTest::newRow("later value wins") << "kairu:///start?intent=a&intent=b" << Params{{"intent", "b"}};
        // A name without an equals sign removes what came before it, while "intent=" in the next
        // row stores an empty string. Login relies on the difference to tell a missing password
        // from an empty one.
        QTest::newRow("bare name removes") << "kairu:///start?intent=a&intent" << Params{};
        QTest::newRow("empty value kept") << "kairu:///start?intent=" << Params{{"intent", ""}};
        // Just the first equals sign separates name and value; later ones belong to the value.
        QTest::newRow("equals inside value") << "kairu:///start?notes=a=b" << Params{{"notes", "a=b"}};
        QTest::newRow("encoded name") << "kairu:///start?x%2Dsuccess=y" << Params{{"x-success", "y"}};
        QTest::newRow("empty items skipped") << "kairu:///start?&&intent=a&" << Params{{"intent", "a"}};
        QTest::newRow("names are case-sensitive")
            << "kairu:///start?Intent=a&intent=b" << Params{{"Intent", "a"}, {"intent", "b"}};
        // The three bytes E2 9C 93 are one UTF-8 character, U+2713, so they must be decoded
        // together and not byte by byte.
        QTest::newRow("utf-8") << "kairu:///start?intent=%E2%9C%93"
                               << Params{{"intent", QString(QChar(0x2713))}};
    }
    void params()
    {
        QFETCH(QString, url);
        QFETCH(Params, expected);
        QCOMPARE(urlParams(QUrl(url)), expected);
    }

    // Slashes become colons between pieces, and hyphens inside a piece mark where the next word
    // gets its capital: /settings/slack-blocker gives Settings:SlackBlocker.
    void normalizedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("main") << "/main"
                              << "Main";
        QTest::newRow("settings page") << "/settings/slack-blocker"
                                       << "Settings:SlackBlocker";
        QTest::newRow("one piece") << "/settings/applescript"
                                   << "Settings:Applescript";
        // Words are lowered before the first letter is raised, so the inner B is lost. The result
        // names no page spelled SlackBlocker, which is why links must use hyphens.
        QTest::newRow("capitals lowered") << "/Settings/SlackBlocker"
                                          << "Settings:Slackblocker";
        QTest::newRow("custom period") << "/analytics/custom/7"
                                       << "Analytics:Custom:7";
        // Empty pieces and empty words are dropped, so doubled or outer slashes and hyphens leave
        // no stray colons.
        QTest::newRow("slashes and hyphens trimmed") << "//user--settings-/"
                                                     << "UserSettings";
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalizedPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(normalizedPathToMenuRawValue(path), expected);
    }

    void kebabCase_data()
    {
        QTest::addColumn<QString>("camel");
        QTest::addColumn<QString>("kebab");
        QTest::newRow("two words") << "SlackBlocker"
                                   << "slack-blocker";
        QTest::newRow("three words") << "MenubarAndDock"
                                     << "menubar-and-dock";
        QTest::newRow("one word") << "General"
                                  << "general";
        // A run of capitals stays together up to its last letter, which starts the next word:
        // iOSDistractionBlocker splits into i, OS, Distraction and Blocker.
        QTest::newRow("run of capitals") << "iOSDistractionBlocker"
                                         << "i-os-distraction-blocker";
    }
    void kebabCase()
    {
        QFETCH(QString, camel);
        QFETCH(QString, kebab);
        QCOMPARE(camelCaseToKebabCase(camel), kebab);
        // The way back is tested only where it can succeed. Kebab case forgets a small first
        // letter and runs of capitals: i-os-distraction-blocker could not regain the capital S.
        // The front() call needs a name that is not empty.
        if (!camel.front().isLower() && camel.count(QRegularExpression("[A-Z]{2}")) == 0)
            QCOMPARE(kebabCaseToCamelCase(kebab), camel);
    }

    void checks_data()
    {
        QTest::addColumn<Params>("query");
        // Holds the name of the refused parameter, which the reason must contain in quotes, and
        // not the full message.
        QTest::addColumn<QString>("error");  // empty: accepted
        QTest::addColumn<qint64>("seconds"); // -1: no duration
        const QString longTitle(501, u'a');
        QTest::newRow("nothing") << Params{} << "" << qint64(-1);
        QTest::newRow("duration 25") << Params{{"duration", "25"}} << "" << qint64(1500);
        QTest::newRow("duration +10") << Params{{"duration", "+10"}} << "" << qint64(600);
        QTest::newRow("duration empty is default") << Params{{"duration", ""}} << "" << qint64(-1);
        // The upper limit is inclusive: 7 * 24 * 60 = 10080 minutes, stored as 604800 seconds. The
        // next row, one minute more, is refused.
        QTest::newRow("duration one week") << Params{{"duration", "10080"}} << "" << qint64(604800);
        QTest::newRow("duration over a week") << Params{{"duration", "10081"}} << "duration" << qint64(-1);
        QTest::newRow("duration 0") << Params{{"duration", "0"}} << "duration" << qint64(-1);
        QTest::newRow("duration negative") << Params{{"duration", "-5"}} << "duration" << qint64(-1);
        QTest::newRow("duration fraction") << Params{{"duration", "25.5"}} << "duration" << qint64(-1);
        QTest::newRow("duration text") << Params{{"duration", "abc"}} << "duration" << qint64(-1);
        QTest::newRow("duration blank") << Params{{"duration", " 5"}} << "duration" << qint64(-1);
        // Too large for a 64-bit integer, so a conversion that wrapped or ignored failure could
        // produce a plausible length. It has to end as a refusal.
        QTest::newRow("duration beyond 64 bits")
            << Params{{"duration", "99999999999999999999"}} << "duration" << qint64(-1);
        // U+0665 is the digit five to Unicode. Testing characters with a Unicode digit check would
        // let it through; ASCII digits alone count.
        QTest::newRow("duration arabic-indic digits")
            << Params{{"duration", QString(QChar(0x0665))}} << "duration" << qint64(-1);
        QTest::newRow("intent at limit") << Params{{"intent", QString(500, u'a')}} << "" << qint64(-1);
        QTest::newRow("intent too long") << Params{{"intent", longTitle}} << "intent" << qint64(-1);
        // Each emoji takes two UTF-16 units, so this string has size() 1000 and is still accepted.
        // The limit of 500 counts code points.
        QTest::newRow("intent of 500 emoji")
            << Params{{"intent", QString::fromUcs4(QList<char32_t>(500, 0x1F600).data(), 500)}} << ""
            << qint64(-1);
        QTest::newRow("intent with line break") << Params{{"intent", "a\nb"}} << "intent" << qint64(-1);
        QTest::newRow("categoryName too long")
            << Params{{"categoryName", longTitle}} << "categoryName" << qint64(-1);
        QTest::newRow("categoryName with escape")
            << Params{{"categoryName", "a\x1b[31m"}} << "categoryName" << qint64(-1);
        // Notes may span lines, with either kind of line break, while the same break in an intent
        // is refused. Other control characters, such as the tab and nul below, are refused in
        // notes too.
        QTest::newRow("notes with line breaks") << Params{{"notes", "a\r\nb\n"}} << "" << qint64(-1);
        QTest::newRow("notes with tab") << Params{{"notes", "a\tb"}} << "notes" << qint64(-1);
        // Built from pieces because a literal containing a nul would be cut off there when
        // converted to QString.
        QTest::newRow("notes with nul")
            << Params{{"notes", QString("a") + QChar(0) + "b"}} << "notes" << qint64(-1);
        QTest::newRow("notes at limit") << Params{{"notes", QString(10000, u'n')}} << "" << qint64(-1);
        QTest::newRow("notes too long") << Params{{"notes", QString(10001, u'n')}} << "notes" << qint64(-1);
        QTest::newRow("categoryId plain") << Params{{"categoryId", "cat_01-AB"}} << "" << qint64(-1);
        QTest::newRow("categoryId with blank") << Params{{"categoryId", "a b"}} << "categoryId" << qint64(-1);
        QTest::newRow("categoryId not ascii")
            << Params{{"categoryId", "caf\u00e9"}} << "categoryId" << qint64(-1);
        QTest::newRow("categoryId too long")
            << Params{{"categoryId", QString(129, u'c')}} << "categoryId" << qint64(-1);
        QTest::newRow("password at limit") << Params{{"password", QString(256, u'p')}} << "" << qint64(-1);
        QTest::newRow("password too long")
            << Params{{"password", QString(257, u'p')}} << "password" << qint64(-1);
        // Names the check does not know are not measured, so 20000 characters pass.
        QTest::newRow("other names ignored") << Params{{"colour", QString(20000, u'x')}} << "" << qint64(-1);
    }
    void checks()
    {
        QFETCH(Params, query);
        QFETCH(QString, error);
        QFETCH(qint64, seconds);
        const auto checked = URLSchemeParams::check(query);
        QCOMPARE(checked.has_value(), error.isEmpty());
        if (!checked) {
            // The quoted name tells the user which parameter to correct. The loop below skips
            // values shorter than two characters, since a refused "0" also occurs in the limit
            // 10080 that the reason mentions.
            QVERIFY2(checked.error().contains(u'"' + error + u'"'), qPrintable(checked.error()));
            // The reason goes to toasts, logs and callbacks: it never repeats what was sent.
            for (const auto& value : query)
                QVERIFY(value.size() < 2 || !checked.error().contains(value));
            // The comparisons below dereference the result, which holds no record after a refusal.
            return;
        }
        QCOMPARE(checked->durationSecond.value_or(-1), seconds);
        // A parameter that was not sent must stay nullopt; one sent empty must be an engaged,
        // empty string.
        QCOMPARE(checked->intent,
                 query.contains("intent") ? std::optional(query.value("intent")) : std::nullopt);
        QCOMPARE(checked->notes,
                 query.contains("notes") ? std::optional(query.value("notes")) : std::nullopt);
    }
};

// The functions need no window system, so a core application is enough and the tests can run
// without a display.
QTEST_GUILESS_MAIN(TestURLSchemeParsing)
#include "test_urlschemeparsing.moc"
