/*
 * Drives the notification step, the reminder step and the phone download card as shown widgets,
 * using mouse clicks and virtual time, and checks what they display, store and report. Scripted
 * classes answer for the notification permission, the alerts and the account, so a test sets the
 * answer first, lets the view act and then counts the calls. Fixtures are declared ahead of the
 * view or its host, which keeps them alive until the widgets are gone. The card's picture is also
 * decoded as a QR code, so the address itself is checked and not only the colours.
 */
#include "app/settings/AppStateFixture.h"

#include "app/account/AuthManager.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/notify/types/NotificationProvider.h"
#include "gui/design/BaseCheckmarkView.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/notify/MacosNotificationDialogInDesktopView.h"
#include "gui/notify/MacosNotificationDialogView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <QTimeEdit>
#include <zbar.h>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Status = NotificationAuthorizationStatus;

namespace {

// Splits the permission in two: `status` is what the views read through the lambda, `afterRequest`
// is what the next reinvalidate() copies into it. A request alone therefore changes nothing that a
// view can read; the new answer appears only after a reinvalidate().
class ScriptedPermission final : public NotificationProvider
{
public:
    QFuture<void> reinvalidate() override
    {
        status = afterRequest;
        return QtFuture::makeReadyFuture();
    }
    QFuture<bool> requestNotificationAuthorization() override
    {
        // The future holds true whatever the script says. notificationStep() still expects
        // not_allowed to be reported, so the report can't rest on this result alone.
        ++requests;
        return QtFuture::makeReadyFuture(true);
    }
    QFuture<void> registerForRemoteNotification() override { return QtFuture::makeReadyFuture(); }

    Status status = Status::notDetermined;
    Status afterRequest = Status::authorized;
    int requests = 0;
};

class NoAlerts final : public AlertSummonable
{
public:
    void displayAlert(const std::optional<AlertType>&) override { ++shown; }
    int shown = 0;
};

// An account that stays signed out: the generation is fixed at 0 and a login request is dropped,
// so no sign-in can happen halfway through a test.
class SignedOut final : public AuthManager
{
public:
    bool isLoggedIn() const override { return false; }
    quint64 signInGeneration() const override { return 0; }
    void requestLogin(const QString&) override {}
};

// What a reader of QR codes makes of `picture`: the text of each code it finds.
QStringList readCodes(const QImage& picture)
{
    // One byte of brightness per pixel, which is the layout that the Y800 format below announces.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    // Rows are copied one at a time because QImage pads each scan line to a multiple of 4 bytes. A
    // picture 121 wide has 124 bytes per line, and the 3 extra would shift each following row for
    // the scanner.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar::ImageScanner scanner;
    // ZBAR_NONE addresses all symbologies at once, so this has to come before QR is switched on;
    // the other way round it would switch QR off again.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The image only points at the bytes, so `pixels` must stay alive and unchanged until the scan
    // and the reading of the symbols are over.
    zbar::Image image(unsigned(grey.width()), unsigned(grey.height()), "Y800", pixels.constData(),
                      static_cast<unsigned long>(pixels.size()));
    scanner.scan(image);
    QStringList texts;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        texts << QString::fromStdString(symbol->get_data());
    return texts;
}

// Clicks the middle of the widget unless a point is given. QPoint(0, 0) counts as null, so the top
// left corner can't be asked for. A failed QVERIFY returns from this helper only; the calling test
// runs on.
void click(QWidget* widget, QPoint at = {})
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace

class TestOnboardingStepViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Runs before each test and each data row, so what one of them stored, such as a closed
    // download card, doesn't decide how the next one starts.
    void init() { AppStateFixture::clearDefaults(); }
    void notificationStep();
    void mockDontAllowMovesOn();
    void reminderStep();
    void downloadCard();
    void downloadCardCodeReadsAsTheAddress_data();
    void downloadCardCodeReadsAsTheAddress();
};

void TestOnboardingStepViews::notificationStep()
{
    VirtualAnimator time;
    ThemeFixture theme;
    ScriptedPermission permission;
    NoAlerts alerts;
    SignedOut auth;
    RecordingInstrumentation instr;
    int nexts = 0;
    auto* view = new OnboardingNotificationView(
        time.animator, *theme.theme,
        {permission, [&permission] { return permission.status; }, alerts, auth, instr, [] {}},
        [&nexts] { ++nexts; });
    Backdrop host(view, 0, 720);
    host.resize(720, 760);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    time.scheduler.advance(1s);
    QVERIFY(view->headingSlot()->currentWidget());
    QVERIFY(!view->hintSlot()->currentWidget());
    QCOMPARE(view->nextButton()->caption(), u"Next"_qs);
    saveScreenshots(host, u"notification-before-prompt"_qs);

    // The desktop is asked; the hint takes the heading's place while the answer comes.
    permission.afterRequest = Status::notDetermined;
    // With `afterRequest` at notDetermined the answer stays open even after a reinvalidate(). The
    // step has to move on all the same, and reports not_allowed.
    click(view->nextButton());
    QVERIFY(view->flow().isMacOSNotificationDialogShown());
    QVERIFY(!view->headingSlot()->currentWidget());
    QVERIFY(view->hintSlot()->currentWidget());
    time.scheduler.advance(1s);
    // Advancing virtual time runs the scheduler, but work posted to Qt's own event loop needs that
    // loop to turn. QTRY_COMPARE turns it while it waits.
    QTRY_COMPARE(nexts, 1);
    QCOMPARE(permission.requests, 1);
    QCOMPARE(instr.events.first().second.value(u"authorized_status"_qs), QVariant(u"not_allowed"_qs));
    saveScreenshots(host, u"notification-after-prompt"_qs);
}

void TestOnboardingStepViews::mockDontAllowMovesOn()
{
    VirtualAnimator time;
    ThemeFixture theme;
    ScriptedPermission permission;
    NoAlerts alerts;
    SignedOut auth;
    RecordingInstrumentation instr;
    int nexts = 0;
    OnboardingNotificationView view(
        time.animator, *theme.theme,
        {permission, [&permission] { return permission.status; }, alerts, auth, instr, [] {}},
        [&nexts] { ++nexts; });
    view.resize(720, 760);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    MacosNotificationDialogView& dialog = view.desktop()->dialog();
    // The click targets are worked out from the dialog's width, so they are taken only after the
    // view has been resized and shown.
    const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(dialog.width());
    // The options are clicked first, and the entry for not allowing gets its click only after half
    // a second of virtual time.
    click(&dialog, g.options.center().toPoint());
    time.scheduler.advance(500ms);
    click(&dialog, g.dontAllow.center().toPoint());
    // Compared without waiting: the refusal must move on within the click itself. The request
    // count of 0 shows that the desktop was never asked.
    QCOMPARE(nexts, 1);
    QCOMPARE(permission.requests, 0);
    QCOMPARE(instr.events.size(), 1);
    QCOMPARE(instr.events.first().second.value(u"authorized_status"_qs), QVariant(u"not_allowed"_qs));
}

void TestOnboardingStepViews::reminderStep()
{
    VirtualAnimator time;
    ThemeFixture theme;
    AppStateFixture fixture;
    AppState& appState = fixture.make();
    SignedOut auth;
    RecordingInstrumentation instr;
    int nexts = 0;
    auto* view = new OnboardingReminderView(
        time.animator, *theme.theme, {appState, auth, instr, fixture.clock}, false, [&nexts] { ++nexts; });
    Backdrop host(view, 0, 720);
    host.resize(720, 700);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(view->weekdayMarks().size(), 7);
    QList<bool> marks;
    for (BaseCheckmarkView* mark : view->weekdayMarks())
        marks << mark->isActive();
    // Index 0 is Sunday and 6 is Saturday, so a new reminder starts out on the working days.
    QCOMPARE(marks, (QList<bool>{false, true, true, true, true, true, false}));
    QCOMPARE(view->timePicker()->time(), QTime(10, 0));
    QCOMPARE(view->primaryButton()->caption(), u"Next"_qs);
    saveScreenshots(host, u"reminder-before"_qs);

    // Saturday on, Monday off, 7:30; then the primary button stores them.
    click(view->weekdayColumns()[6]);
    click(view->weekdayColumns()[1]);
    QVERIFY(view->weekdayMarks()[6]->isActive());
    QVERIFY(!view->weekdayMarks()[1]->isActive());
    view->timePicker()->setTime(QTime(7, 30));
    // Set on the picker and read from the model before anything is saved, which shows that the
    // model follows the widget at once.
    QCOMPARE(view->model().selectedHour(), 7);
    QCOMPARE(view->model().selectedMinute(), 30);
    time.scheduler.advance(1s);
    saveScreenshots(host, u"reminder-after"_qs);
    click(view->primaryButton());
    QCOMPARE(nexts, 1);
    // The two clicks flip index 6 on and index 1 off in the starting marks; the other five keep
    // their values.
    QCOMPARE(appState.dailyReminders().first().weekdays,
             (QList<bool>{false, false, true, true, true, true, true}));
    // The reminder is kept as a date and time, so it is turned to local time before it is compared
    // with the local 7:30 that was picked.
    QCOMPARE(appState.dailyReminders().first().date.toLocalTime().time(), QTime(7, 30));
    // The view is still there after the primary button, so skipping is tried on the same one. It
    // moves on a second time and its event says that nothing was set.
    click(view->skipButton());
    QCOMPARE(nexts, 2);
    QCOMPARE(instr.events.last().second.value(u"is_set"_qs), QVariant(false));
}

void TestOnboardingStepViews::downloadCard()
{
    VirtualAnimator time;
    AppStateFixture fixture;
    AppState& appState = fixture.make();
    appState.getShowiOSDownloadPopup();
    // The card has to be due at the start, or finding it gone after the close button would prove
    // nothing.
    QVERIFY(appState.showiOSDownloadPopup());
    auto* card = new ShowiOSDownloadView(time.animator, appState, QUrl(u"https://phone.example/kairu"_qs));
    Backdrop host(card, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(card->size(), QSize(240, 240));
    QCOMPARE(card->code()->size(), QSize(120, 120));
    // QRect::center() rounds down from the inclusive right edge. A code 120 wide in a card of 240
    // spans 60 to 179, and (60 + 179) / 2 gives 119, the value of this formula.
    QCOMPARE(card->code()->geometry().center().x(), 120 - 1 + (120 % 2));
    QVERIFY(card->code()->y() >= 32);
    QCOMPARE(card->closeButton()->geometry(), QRect(240 - 12 - 24, 12, 24, 24));
    QCOMPARE(card->title()->text(), u"Download Kairu on iOS"_qs);
    QVERIFY(card->title()->textStyle().weight == ui::FontWeight::bold);
    QVERIFY(card->subtitle()->textStyle().weight == ui::FontWeight::regular);
    QCOMPARE(card->title()->textStyle().size, 14.0);
    QCOMPARE(card->subtitle()->textStyle().size, 12.0);
    // The code keeps its own colours: black modules on white.
    const QImage picture = grabView(*card, ui::Appearance::dark);
    const QRect code = card->code()->geometry();
    QVERIFY(findColor(picture, code, Qt::black, 10));
    QVERIFY(findColor(picture, code, Qt::white, 10));
    saveScreenshots(host, u"phone-app-card"_qs);

    click(card->closeButton());
    QVERIFY(!appState.showiOSDownloadPopup());
    // A new launch over the same files keeps it closed.
    AppState& relaunched = fixture.make();
    // The same question gave true on the first launch. Now it must give false, from what the close
    // button stored.
    relaunched.getShowiOSDownloadPopup();
    QVERIFY(!relaunched.showiOSDownloadPopup());
}

void TestOnboardingStepViews::downloadCardCodeReadsAsTheAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("short") << u"https://k.example"_qs;
    // A longer text needs more modules in a square of the same size, so this row has finer detail
    // to read than the short one.
    QTest::newRow("store page with a query")
        << u"https://apps.example.org/app/kairu-focus-timer/id1234567890?platform=iphone&ref=desktop"_qs;
    // The ö is sent as its two UTF-8 bytes, percent-encoded: f%C3%B6kus. The encoded form is plain
    // ASCII, so fromLatin1() loses nothing.
    QTest::newRow("non-ASCII path, sent encoded") << u"https://phone.example/f\u00f6kus"_qs;
}

// A phone scans the card and lands on the address the build named, in either appearance.
void TestOnboardingStepViews::downloadCardCodeReadsAsTheAddress()
{
    QFETCH(QString, address);
    VirtualAnimator time;
    AppStateFixture fixture;
    AppState& appState = fixture.make();
    const QUrl url(address);
    auto* card = new ShowiOSDownloadView(time.animator, appState, url);
    Backdrop host(card, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        // Only the code's own rectangle is handed to the reader, so it must be readable without
        // help from the card around it.
        const QImage picture = grabView(*card, appearance).copy(card->code()->geometry());
        // The whole list is compared, so finding no code fails, and so does finding a second one.
        QCOMPARE(readCodes(picture), QStringList{QString::fromLatin1(url.toEncoded())});
    }
}

QTEST_MAIN(TestOnboardingStepViews)
#include "test_onboardingstepviews.moc"
