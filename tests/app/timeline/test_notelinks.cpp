/*
 * Checks how links are found in note text and handed out in two forms: a list of plain and link
 * pieces, and the unchanged text with runs that hold the start, length and URL of each link.
 * splitFault compares the two forms for one text and returns the first rule broken, or an empty
 * string when all hold. The fixed splits, the random texts and the bad input all pass through it,
 * while other tests pin down the exact pieces, URLs and positions.
 */
#include "app/timeline/LinkDetector.h"
#include "app/timeline/LinkedText.h"
#include "app/timeline/ProcessedText.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kairu;

namespace {

// "N:" before a plain piece, "L:" before a link piece.
QStringList tagged(const QList<ProcessedText>& pieces)
{
    QStringList out;
    for (const ProcessedText& piece : pieces)
        out.append((piece.kind == ProcessedText::Kind::link ? QStringLiteral("L:") : QStringLiteral("N:")) +
                   piece.text);
    return out;
}

// What every split must be: plain and link pieces in turn, first and last plain, links never empty, the
// pieces joined giving back the text, and the same links as the runs of the text with links.
QString splitFault(const QString& text)
{
    const QList<ProcessedText> pieces = textToArrayOfRawTextAndLink(text);
    // n links have n + 1 plain pieces around them, 2n + 1 in all; an empty text still gives one
    // plain piece.
    if (pieces.size() % 2 != 1)
        return QStringLiteral("an even number of pieces");
    QString joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool shouldBeLink = i % 2 == 1;
        if ((pieces[i].kind == ProcessedText::Kind::link) != shouldBeLink)
            return QStringLiteral("piece %1 of the wrong kind").arg(i);
        // Only links must hold text; a plain piece is empty where a link opens or closes the text.
        if (shouldBeLink && pieces[i].text.isEmpty())
            return QStringLiteral("an empty link");
        joined += pieces[i].text;
    }
    if (joined != text)
        return QStringLiteral("the pieces do not join back");
    const LinkedText linked = textToAttributedStringWithLink(text);
    // With 2n + 1 pieces the whole-number division gives n. This check also keeps the index 2 * i
    // + 1 below within the pieces.
    if (linked.text != text || linked.links.size() != pieces.size() / 2)
        return QStringLiteral("the runs differ from the pieces");
    for (qsizetype i = 0; i < linked.links.size(); ++i)
        if (text.sliced(linked.links[i].start, linked.links[i].length) != pieces[2 * i + 1].text ||
            linked.links[i].url.isEmpty())
            return QStringLiteral("run %1 differs from its piece").arg(i);
    return {};
}

} // namespace

// The functions under test are called with a text and give back a value, so the tests share no
// state and can run in any order.
class TestNoteLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty") << "" << QStringList{"N:"};
        QTest::newRow("no link") << "just words." << QStringList{"N:just words."};
        QTest::newRow("a lone link") << "https://example.com"
                                     << QStringList{"N:", "L:https://example.com", "N:"};
        QTest::newRow("two links") << "http://a.com https://b.org/x?y=1#z"
                                   << QStringList{"N:", "L:http://a.com", "N: ", "L:https://b.org/x?y=1#z",
                                                  "N:"};
        QTest::newRow("no scheme") << "see www.example.com/docs"
                                   << QStringList{"N:see ", "L:www.example.com/docs", "N:"};
        QTest::newRow("emoji before a link")
            << "\U0001F600\U0001F389 naïve https://example.com/a"
            << QStringList{"N:\U0001F600\U0001F389 naïve ", "L:https://example.com/a", "N:"};
        QTest::newRow("a closing comma") << "Read https://example.com/a, then"
                                         << QStringList{"N:Read ", "L:https://example.com/a", "N:, then"};
        QTest::newRow("sentence end") << "Go to https://example.com/docs."
                                      << QStringList{"N:Go to ", "L:https://example.com/docs", "N:."};
        // Closing marks are dropped one after another: first the quote, then the question mark
        // before it.
        QTest::newRow("question and quote")
            << "'http://x.io/a?'" << QStringList{"N:'", "L:http://x.io/a", "N:?'"};
        // The first closing bracket has its partner inside the link and stays; the second one
        // closes the bracket before "see" and is left outside.
        QTest::newRow("brackets inside and around")
            << "(see https://en.wikipedia.org/wiki/Foo_(bar))"
            << QStringList{"N:(see ", "L:https://en.wikipedia.org/wiki/Foo_(bar)", "N:)"};
        QTest::newRow("square bracket around")
            << "[www.example.org]" << QStringList{"N:[", "L:www.example.org", "N:]"};
        QTest::newRow("e-mail address") << "mail ana.b+x@mail.example.org now."
                                        << QStringList{"N:mail ", "L:ana.b+x@mail.example.org", "N: now."};
        // A query after the address belongs to the link, but the closing exclamation mark does
        // not.
        QTest::newRow("mailto link") << "mailto:ana@example.org?subject=Hi!"
                                     << QStringList{"N:", "L:mailto:ana@example.org?subject=Hi", "N:!"};
        QTest::newRow("upper-case scheme")
            << "HTTPS://EXAMPLE.COM" << QStringList{"N:", "L:HTTPS://EXAMPLE.COM", "N:"};
        QTest::newRow("ends at a blank and a quote")
            << "\"http://a.com/x\"\tb" << QStringList{"N:\"", "L:http://a.com/x", "N:\"\tb"};
        QTest::newRow("near-links")
            << "www. www..com www.example a.b http:// https://. user@localhost @x.com"
            << QStringList{"N:www. www..com www.example a.b http:// https://. user@localhost @x.com"};
        // The "@" inside the first link must not start an address of its own; only the one after
        // the blank does.
        QTest::newRow("link then address")
            << "https://a.com/u@b.com c@d.io"
            << QStringList{"N:", "L:https://a.com/u@b.com", "N: ", "L:c@d.io", "N:"};
        QTest::newRow("unicode host") << "www.bücher.de" << QStringList{"N:", "L:www.bücher.de", "N:"};
    }
    void split()
    {
        QFETCH(QString, text);
        QTEST(tagged(textToArrayOfRawTextAndLink(text)), "pieces");
        // Checks the general rules too, so each row also covers the runs, which the listed pieces
        // do not.
        QCOMPARE(splitFault(text), QString());
    }

    // The URL each kind of link opens.
    void urls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("as written") << "x https://example.com/a?b" << QStringList{"https://example.com/a?b"};
        QTest::newRow("www host") << "www.example.com/docs" << QStringList{"http://www.example.com/docs"};
        QTest::newRow("address") << "ana@example.org" << QStringList{"mailto:ana@example.org"};
        // The scheme is already there and must not be added a second time.
        QTest::newRow("mailto") << "mailto:ana@example.org" << QStringList{"mailto:ana@example.org"};
        QTest::newRow("two") << "a.b@c.de, www.x.io" << QStringList{"mailto:a.b@c.de", "http://www.x.io"};
    }
    void urls()
    {
        QFETCH(QString, text);
        QStringList urls;
        for (const LinkRun& run : textToAttributedStringWithLink(text).links)
            urls.append(run.url);
        QTEST(urls, "urls");
    }

    // Ranges count UTF-16 units: an emoji before the link takes two.
    void rangesInUtf16()
    {
        // The emoji takes units 0 and 1 and the blank unit 2, so the link starts at 3; its 12
        // units end at 14.
        const LinkedText linked = textToAttributedStringWithLink(QStringLiteral("\U0001F600 https://a.io"));
        QCOMPARE(linked.links.size(), 1);
        QCOMPARE(linked.links[0].start, 3);
        QCOMPARE(linked.links[0].length, 12);
        QCOMPARE(linked.urlAt(2), std::nullopt);
        QCOMPARE(linked.urlAt(3), QStringLiteral("https://a.io"));
        QCOMPARE(linked.urlAt(14), QStringLiteral("https://a.io"));
        // The end is exclusive: 3 + 12 = 15 is the first position past the link.
        QCOMPARE(linked.urlAt(15), std::nullopt);
    }

    // Random mixtures of words, links, near-links, punctuation and odd code units always split into 2n + 1
    // alternating pieces that join back.
    void randomTextsSplitIntoAlternatingPieces()
    {
        static const QStringList fragments{
            "https://", "http://", "www.",       "mailto:", "@",   ".",  ",", "(", ")", "[", "]",
            " ",        "\n",      "a",          "example", "com", "io", "-", "_", "+", "?", "!",
            "'",        "\"",      "\U0001F600", "é",       "/",   "#",  "=", ":", "de"};
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(20240501);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // The upper bound is not included: 1 to 39 parts.
            const int count = random.bounded(1, 40);
            for (int i = 0; i < count; ++i) {
                // About one part in twenty is a random code unit from 0 to 0xFFFF, so characters
                // outside the list turn up within links and next to them.
                if (random.bounded(20) == 0)
                    text += QChar(char16_t(random.bounded(0, 0x10000))); // lone surrogates and NUL included
                else
                    text += fragments[random.bounded(fragments.size())];
            }
            const QString fault = splitFault(text);
            // Percent-encoding keeps control characters and line breaks readable in the message.
            if (!fault.isEmpty())
                QFAIL(qPrintable(fault + QStringLiteral(" in: ") + text.toUtf8().toPercentEncoding()));
        }
    }

    // Notes come from users and other devices: whatever they hold splits safely.
    void badInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("links");
        QTest::newRow("lone surrogates")
            << QString(QChar(0xD800)) + "https://a.io" + QChar(0xDC00) + QChar(0xDFFF) << 1;
        // The length is given because the text holds a NUL, where it would otherwise end: 8 + 1 +
        // 6 = 15. The NUL parts the two links.
        QTest::newRow("NUL") << QString::fromLatin1("www.a.io\0x@y.io", 15) << 2;
        QString megabyte;
        // Counts UTF-16 units, not bytes. The text grows by 37 units at a time and stops at
        // 1,048,580, the first size not below 1 << 20.
        while (megabyte.size() < (1 << 20))
            megabyte += QStringLiteral("www.www.www.www.www.1 a@a@a@ http:// ");
        QTest::newRow("1 MiB of near-links") << megabyte << 0;
        // The blank after each number keeps the links apart; with the empty piece at the start
        // this gives 20,001 pieces.
        QString many;
        for (int i = 0; i < 10000; ++i)
            many += QStringLiteral("https://e.io/%1 ").arg(i);
        QTest::newRow("10,000 links") << many << 10000;
    }
    void badInput()
    {
        QFETCH(QString, text);
        QCOMPARE(splitFault(text), QString());
        // QTEST needs the same type as the column, hence the cast to int. The detector is called
        // directly here, so its own count is checked besides the pieces and runs.
        QTEST(int(detectLinks(text).size()), "links");
    }
};

QTEST_GUILESS_MAIN(TestNoteLinks)
#include "test_notelinks.moc"
