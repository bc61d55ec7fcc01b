/*
 * Checks that IntentHandler picks the same handler class for an intent as
 * IntentHandlerModel::handleIntent does, and that it makes a new object on each call. A table row
 * names an intent class, intentOf() turns the name into an intent, and adopted() lists the
 * handling interfaces that the resulting handler implements. Two IntentHandler objects stand for
 * the two extensions, and classOf() compares their results with the shared dispatch.
 */
#include "app/automation/CommandIntentHandler.h"
#include "app/automation/IntentHandlerModel.h"
#include "app/automation/LastPeriodIntentHandler.h"
#include "app/automation/SelectProjectIntentHandler.h"
#include "app/automation/StartSessionIntentHandler.h"
#include "app/automation/TotalFocusTimeIntentHandler.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "intents/handler/IntentHandler.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"
#include "widgets/config/ConfigurationIntent.h"

#include <QTest>
#include <typeindex>

using namespace kairu;
using namespace Qt::StringLiterals;

namespace {

// The configuration intent is built directly, the others are decoded from their class name with no
// parameters. A name that cannot be decoded gives null, which dispatch() checks before it
// dereferences the result.
std::shared_ptr<const LegacyIntent> intentOf(const QString& className)
{
    if (className == ConfigurationIntent::staticClassName())
        return std::make_shared<ConfigurationIntent>();
    auto decoded = legacyIntentFromTransport(className, {});
    return decoded ? *decoded : nullptr;
}

// Which handling interfaces an object adopts, as the system finds them.
QStringList adopted(LegacyIntentHandler& handler)
{
    // Casting a pointer gives null on a mismatch, where casting a reference would throw. A handler
    // that adopts two interfaces yields two entries and so fails against a row that expects one.
    QStringList found;
    if (dynamic_cast<StartSessionIntentHandling*>(&handler))
        found << u"start"_s;
    if (dynamic_cast<TotalFocusTimeIntentHandling*>(&handler))
        found << u"total"_s;
    if (dynamic_cast<SelectProjectIntentHandling*>(&handler))
        found << u"select"_s;
    if (dynamic_cast<LastPeriodIntentHandling*>(&handler))
        found << u"period"_s;
    if (dynamic_cast<FinishSessionIntentHandling*>(&handler))
        found << u"finish"_s;
    if (dynamic_cast<AbandonSessionOrStopBreakIntentHandling*>(&handler))
        found << u"abandon"_s;
    if (dynamic_cast<ToggleSessionPauseIntentHandling*>(&handler))
        found << u"pause"_s;
    if (dynamic_cast<BreakSessionIntentHandling*>(&handler))
        found << u"break"_s;
    return found;
}

std::type_index classOf(const LegacyIntentHandler& handler)
{
    // On a reference to a polymorphic object typeid gives the run-time class, not
    // LegacyIntentHandler. The type_index wrapper makes the result a value that can be returned
    // and compared.
    return typeid(handler);
}

} // namespace

// The principal class of the two extensions: the shared dispatch unchanged, a new object per call.
class TestIntentHandler : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock{QDateTime(QDate(2026, 3, 11), QTime(15, 0))};
    // Shared by every services() result, so handlers built from separate calls still look at the
    // same categories and the same clock.
    std::shared_ptr<InMemoryRepository<QList<Project>>> m_categories =
        std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>(), QList<Project>());
    // Each extension builds its own over its read-only view of the shared container.
    LegacyIntentServices services() { return {m_categories, FocusTotalReader::readOnly(nullptr), m_clock}; }

private Q_SLOTS:
    void dispatch_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("handling");
        QTest::newRow("start") << u"StartSessionIntent"_s << QStringList{u"start"_s};
        QTest::newRow("total") << u"TotalFocusTimeIntent"_s << QStringList{u"total"_s};
        QTest::newRow("select") << u"SelectProjectIntent"_s << QStringList{u"select"_s};
        QTest::newRow("last period") << u"LastPeriodIntent"_s << QStringList{u"period"_s};
        QTest::newRow("abandon") << u"AbandonSessionOrStopBreakIntent"_s << QStringList{u"abandon"_s};
        QTest::newRow("finish") << u"FinishSessionIntent"_s << QStringList{u"finish"_s};
        QTest::newRow("pause") << u"ToggleSessionPauseIntent"_s << QStringList{u"pause"_s};
        QTest::newRow("break") << u"BreakSessionIntent"_s << QStringList{u"break"_s};
        // No handling interface is expected here, and the empty list also switches on the extra
        // class check at the end of dispatch().
        QTest::newRow("the widgets' configuration")
            << ConfigurationIntent::staticClassName() << QStringList{};
    }

    void dispatch()
    {
        QFETCH(QString, className);
        QFETCH(QStringList, handling);
        const auto intent = intentOf(className);
        QVERIFY(intent);
        // The intents service's and the widget host's principal objects, each over its own services.
        const IntentHandler intentsExtension(services());
        const IntentHandler widgetExtension(services());

        const auto first = intentsExtension.handler(*intent);
        const auto second = intentsExtension.handler(*intent);
        const auto fromWidgets = widgetExtension.handler(*intent);
        QVERIFY(first && second && fromWidgets);
        // Both handlers are still held at this point, so different addresses prove different
        // objects. Had the first been released, its address could have been used again.
        QVERIFY(first.get() != second.get());
        QCOMPARE(adopted(*first), handling);
        QCOMPARE(adopted(*fromWidgets), handling);

        // Exactly what the shared dispatch gives, class for class.
        const auto shared = IntentHandlerModel::handleIntent(*intent, services());
        QCOMPARE(classOf(*first), classOf(*shared));
        QCOMPARE(classOf(*fromWidgets), classOf(*shared));
        // Without a specific handler the dispatch falls back to the model object itself, so the
        // class must be exactly IntentHandlerModel.
        if (handling.isEmpty())
            QCOMPARE(classOf(*first), std::type_index(typeid(IntentHandlerModel)));
    }
};

// No window system is needed, so this runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestIntentHandler)
#include "test_intenthandler.moc"
