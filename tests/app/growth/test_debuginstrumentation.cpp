/*
 * Checks the text that DebugInstrumentation writes for calls of the Instrumentable interface.
 * printed() runs one call against a sink over an in-memory buffer and returns the lines, which the
 * tests compare with an expected frame: rule, title, rule, optional body, rule. The data rows hold
 * the calls as std::function values, so a single test body serves them all.
 */
#include "app/growth/DebugInstrumentation.h"

#include <QBuffer>
#include <QtTest>

using namespace kairu;
using namespace kairu::UsageInstrumentation;

// The type must be known to the meta-type system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(std::function<void(kairu::Instrumentable&)>)

namespace {

const QString rule(38, u'=');

// The lines a call printed.
QStringList printed(const std::function<void(Instrumentable&)>& call)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The sink lives in its own scope, so it is destroyed before the buffer is read and output
        // left to its destructor would still be caught.
        DebugInstrumentation instr(&buffer);
        call(instr);
    }
    // Empty lines are dropped, so a call without a body shows two rules in a row.
    return QString::fromUtf8(buffer.data()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The console sink frames each call so that it stands out in a busy log.
class TestDebugInstrumentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resetIsFourLinesAndNeverCompletes()
    {
        bool completed = false;
        const QStringList lines =
            printed([&completed](Instrumentable& instr) { instr.reset([&completed] { completed = true; }); });
        QCOMPARE(lines, (QStringList{rule, u"RESET"_qs, rule, rule}));
        QVERIFY(!completed);
    }

    void blocks_data()
    {
        QTest::addColumn<std::function<void(Instrumentable&)>>("call");
        QTest::addColumn<QStringList>("lines");
        // Tracking without properties prints two blocks, the event and then its increment; the
        // next row, with properties, prints the tracking block alone.
        QTest::newRow("counted event")
            << std::function<void(Instrumentable&)>([](Instrumentable& i) { i.track(EventName::AddSession); })
            << QStringList{rule, u"TRACKING AddSession"_qs,  rule, rule,
                           rule, u"INCREMENT AddSession"_qs, rule, rule};
        QTest::newRow("event with properties")
            << std::function<void(Instrumentable&)>([](Instrumentable& i) {
                   i.track(EventName::EditSession, QVariantMap{{u"source"_qs, u"MiniPlayer"_qs}});
               })
            << QStringList{rule, u"TRACKING EditSession"_qs, rule,
                           uR"(QMap(("source", QVariant(QString, "MiniPlayer"))))"_qs, rule};
        QTest::newRow("identify") << std::function<void(Instrumentable&)>([](Instrumentable& i) {
            i.identify(u"u-7"_qs);
        }) << QStringList{rule, u"IDENTIFY u-7"_qs, rule, rule};
        QTest::newRow("increment") << std::function<void(Instrumentable&)>([](Instrumentable& i) {
            i.increment(EventName::AddBreak);
        }) << QStringList{rule, u"INCREMENT"_qs, rule, u"AddBreak"_qs, rule};
        QTest::newRow("user identity without properties")
            << std::function<void(Instrumentable&)>(
                   [](Instrumentable& i) { i.setUserIdentity(std::nullopt); })
            << QStringList{rule, u"SET USER IDENTITY"_qs, rule, rule};
        // The body is the property map as QDebug prints it, so the expected text follows Qt's
        // format.
        QTest::newRow("user property")
            << std::function<void(Instrumentable&)>(
                   [](Instrumentable& i) { i.setUserProperty(UserProperty{u"Direct"_qs}); })
            << QStringList{rule, u"SET USER PROPERTY"_qs, rule,
                           uR"(QMap(("source", QVariant(QString, "Direct"))))"_qs, rule};
    }

    void blocks()
    {
        QFETCH(std::function<void(Instrumentable&)>, call);
        QFETCH(QStringList, lines);
        QCOMPARE(printed(call), lines);
    }
};

QTEST_GUILESS_MAIN(TestDebugInstrumentation)
#include "test_debuginstrumentation.moc"
