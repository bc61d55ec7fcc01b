/*
 * Checks what the user is told when something fails, by two routes: an alert handed to an
 * AlertSummonable and a toast added to a toast manager. One table of request errors runs through
 * both, and shown() folds headline and text into a single string so that one expected value serves
 * either route. A failure of another type goes the same way with its localizedDescription() as the
 * text. The last test puts a ToastQueue on a manual clock, so repeats are judged in virtual time.
 */
#include "app/account/types/RequestError.h"
#include "app/design/ErrorReporting.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastQueue.h"
#include "platform/time/Clock.h"

#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Keeps empty optionals as well, so the size counts calls of displayAlert(), not just alerts with
// content. A handler that passed nullopt for "nothing to show" would fail the rows that expect
// "-".
struct RecordingAlerts final : AlertSummonable
{
    void displayAlert(const std::optional<AlertType>& alert) override { alerts.append(alert); }
    QList<std::optional<AlertType>> alerts;
};

// Any failure that is not the server's.
struct DiskFull
{
    QString localizedDescription() const { return QStringLiteral("No space left on device"); }
};

// What the user reads: the headline, then the text; "-" when nothing is shown.
QString shown(const std::optional<DisplayText>& headline, const std::optional<DisplayText>& text)
{
    // The headline alone decides: a text without one still reads "-". An absent text reads
    // "(none)", while an empty one leaves nothing after the bar.
    if (!headline)
        return QStringLiteral("-");
    return headline->text() + u" | " + (text ? text->text() : QStringLiteral("(none)"));
}

} // namespace

using MakeError = std::function<RequestError()>;
// Table columns pass through QMetaType, so the function type has to be declared to it, at global
// scope.
Q_DECLARE_METATYPE(MakeError)

class TestErrorReporting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverErrors_data();
    void serverErrors();
    void otherErrors();
    void serverTextIsNeverLookedUp();
    void aRepeatedFailureShowsOneToast();
};

void TestErrorReporting::serverErrors_data()
{
    QTest::addColumn<MakeError>("makeError");
    QTest::addColumn<QString>("expected");
    QTest::newRow("status with message and detail") << MakeError([] {
        return RequestError::not200(
            409, ServerErrorPayload{QStringLiteral("Taken"), QStringLiteral("Pick another name")});
    }) << "Taken | Pick another name";
    // With no detail the text is present but empty; were it absent, shown() would end in "(none)".
    QTest::newRow("status with message only: empty text") << MakeError([] {
        return RequestError::not200(400, ServerErrorPayload{QStringLiteral("Bad request")});
    }) << "Bad request | ";
    // The raw body of the response is not used as a substitute for the explanation.
    QTest::newRow("status without explanation: nothing")
        << MakeError([] { return RequestError::not200(500, std::nullopt, QByteArray("<html>")); }) << "-";
    QTest::newRow("unauthorized") << MakeError([] { return RequestError::unauthorized; })
                                  << "Something went wrong | Unauthorized error";
    QTest::newRow("duplicate") << MakeError([] { return RequestError::duplicateRequest; })
                               << "Something went wrong | Duplicate request";
    QTest::newRow("unknown") << MakeError([] { return RequestError::unknown; })
                             << "Something went wrong | $unknown_error_occurred";
    QTest::newRow("never sent: nothing")
        << MakeError([] { return RequestError::networkRequestAvoided; }) << "-";
}

// The same table reaches an alert (a generic error with its message line and one OK) and a toast (with a
// title, so it stays 6 s).
void TestErrorReporting::serverErrors()
{
    QFETCH(MakeError, makeError);
    const RequestError error = makeError();
    QFETCH(QString, expected);

    RecordingAlerts alerts;
    handleErrorToAlert(error, alerts);
    QCOMPARE(alerts.alerts.size(), expected == u"-" ? 0 : 1);
    if (!alerts.alerts.isEmpty()) {
        const AlertType& alert = *alerts.alerts[0];
        QVERIFY(alert.kind() == AlertType::Kind::genericError);
        QCOMPARE(shown(alert.title(), alert.description()), expected);
    }

    RecordingToastManager toasts;
    handleErrorToToast(error, toasts);
    QCOMPARE(toasts.messages().size(), expected == u"-" ? 0 : 1);
    if (!toasts.messages().isEmpty()) {
        const ToastMessage& toast = toasts.messages()[0];
        QCOMPARE(shown(toast.title, toast.message), expected);
        QVERIFY(!toast.action);
    }
}

void TestErrorReporting::otherErrors()
{
    RecordingAlerts alerts;
    // DiskFull has no tie to RequestError; its description lands under the general headline.
    handleErrorToAlert(DiskFull{}, alerts);
    QCOMPARE(shown(alerts.alerts.at(0)->title(), alerts.alerts.at(0)->description()),
             QStringLiteral("Something went wrong | No space left on device"));
    RecordingToastManager toasts;
    handleErrorToToast(DiskFull{}, toasts);
    QCOMPARE(shown(toasts.messages().at(0).title, toasts.messages().at(0).message),
             QStringLiteral("Something went wrong | No space left on device"));
}

// The server's words are shown as written: never a key, never a format.
void TestErrorReporting::serverTextIsNeverLookedUp()
{
    // "$OK" has the form of a key and "%1" that of a place marker, so a lookup or a formatting
    // step could alter them. The verbatim flags are checked too, because a key without a
    // translation may read back unchanged.
    const auto report = errorReport(
        RequestError::not200(422, ServerErrorPayload{QStringLiteral("$OK"), QStringLiteral("100%1")}));
    QVERIFY(report);
    QVERIFY(report->headline.isVerbatim());
    QVERIFY(report->text.isVerbatim());
    QCOMPARE(report->headline.text(), QStringLiteral("$OK"));
    QCOMPARE(report->text.text(), QStringLiteral("100%1"));
}

void TestErrorReporting::aRepeatedFailureShowsOneToast()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ToastQueue queue(scheduler);
    handleErrorToToast(RequestError::unauthorized, queue);
    // The first toast is still on screen at 2 s, so the repeat is dropped.
    scheduler.advance(2s);
    handleErrorToToast(RequestError::unauthorized, queue);
    QCOMPARE(queue.messages().size(), 1);
    // 2 s + 4 s = 6 s after the first toast. A repeat that had been queued or had restarted the
    // time would still be in the list.
    scheduler.advance(4s); // six seconds with its title
    QVERIFY(queue.messages().isEmpty());
    // Once the first has left the list, the same failure is accepted again.
    handleErrorToToast(RequestError::unauthorized, queue);
    QCOMPARE(queue.messages().size(), 1);
}

QTEST_GUILESS_MAIN(TestErrorReporting)
#include "test_errorreporting.moc"
