/*
 * Checks the imitated notification prompts, the desktop banner and the phone card, by clicking the
 * rectangles their geometry functions return. Choices hands a view two callbacks and records, in
 * order, which ones ran. Time is virtual: a fade moves only when a test advances the scheduler, so
 * opacities can be read at exact moments. The banner ignores its two choice areas until its
 * options area has been clicked. The last test saves pictures and looks for expected colours in
 * them.
 */
#include "app/design/Palette.h"
#include "gui/design/AnimatedArrowView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/notify/IosNotificationDialogView.h"
#include "gui/notify/MacosNotificationDialogInDesktopView.h"
#include "gui/notify/MacosNotificationDialogView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// The host's two functions, as the calls they received.
struct Choices
{
    QStringList calls;
    std::function<void()> allow()
    {
        // The callback keeps a pointer to this object, so a Choices must stay where it is for as
        // long as a view may call it. The tests declare it before the view, which is therefore
        // destroyed first.
        return [this] { calls << QStringLiteral("allow"); };
    }
    std::function<void()> dontAllow()
    {
        return [this] { calls << QStringLiteral("dontAllow"); };
    }
};

// Takes the area in the view's own coordinates, as the geometry functions give it, and clicks its
// centre rounded to whole pixels.
void click(QWidget& view, const QRectF& area)
{
    QTest::mouseClick(&view, Qt::LeftButton, {}, area.center().toPoint());
}

double optionsArrowOpacity(const MacosNotificationDialogView& view)
{
    return ui::layer(&view.optionsArrow())->state().opacity;
}

} // namespace

class TestNotificationPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The desktop form opens with the arrow at "Options" and no menu: a click where "Allow" will be calls
    // nothing. "Options" opens the menu for good, fading over 0.3 s, or at once with animation off.
    void optionsOpensTheMenu_data()
    {
        QTest::addColumn<bool>("disableAnimation");
        QTest::newRow("animation on") << false;
        QTest::newRow("animation off") << true;
    }

    void optionsOpensTheMenu()
    {
        QFETCH(bool, disableAnimation);
        test::VirtualAnimator time(disableAnimation);
        Choices choices;
        MacosNotificationDialogInDesktopView desktop(time.animator, time.settings, choices.allow(),
                                                     choices.dontAllow());
        desktop.resize(desktop.sizeHint());
        desktop.show();
        MacosNotificationDialogView& dialog = desktop.dialog();
        // The geometry follows from the dialog's actual width, so it is read only after the
        // desktop has been resized and shown.
        const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(dialog.width());
        QCOMPARE(dialog.width(), 340);
        // QRect::right() is left plus width minus 1, so 1 is added to get the true edge: a dialog
        // 340 wide that starts at x = 10 has right() = 349 and ends at 350. The gap to the
        // desktop's edge must be 24.
        QCOMPARE(dialog.geometry().right() + 1, desktop.width() - 24);
        QVERIFY(!dialog.dialogShown());
        QCOMPARE(dialog.menuOpacity(), 0.0);
        QCOMPARE(optionsArrowOpacity(dialog), 1.0);

        click(dialog, g.allow);
        click(dialog, g.dontAllow);
        QCOMPARE(choices.calls, QStringList());

        click(dialog, g.options);
        QVERIFY(dialog.dialogShown());
        // With animation off the menu is opaque right after the click, with no time advanced.
        // Otherwise 150 ms is half of the fade, where the range 0.2 to 0.8 leaves room for an
        // easing curve, and 200 ms more makes 350 ms, past the end at 300 ms.
        if (disableAnimation) {
            QCOMPARE(dialog.menuOpacity(), 1.0);
        } else {
            QCOMPARE(dialog.menuOpacity(), 0.0);
            time.scheduler.advance(150ms);
            QVERIFY(dialog.menuOpacity() > 0.2 && dialog.menuOpacity() < 0.8);
            time.scheduler.advance(200ms);
            QCOMPARE(dialog.menuOpacity(), 1.0);
        }
        QCOMPARE(optionsArrowOpacity(dialog), 0.0);
        QCOMPARE(ui::layer(&dialog.allowArrow())->state().opacity, 1.0);

        // A second click must not toggle the menu. 300 ms is a full fade, enough for a closing one
        // to show in the opacity.
        click(dialog, g.options);
        time.scheduler.advance(300ms);
        QVERIFY(dialog.dialogShown());
        QCOMPARE(dialog.menuOpacity(), 1.0);
    }

    // Each imitated button calls only its own function.
    void buttonsCallTheirFunction_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("allow");
        QTest::newRow("banner: Allow") << false << true;
        QTest::newRow("banner: Don't Allow") << false << false;
        QTest::newRow("phone: Allow") << true << true;
        QTest::newRow("phone: Don't Allow") << true << false;
    }

    void buttonsCallTheirFunction()
    {
        QFETCH(bool, phone);
        QFETCH(bool, allow);
        test::VirtualAnimator time;
        Choices choices;
        std::unique_ptr<QWidget> view;
        QRectF target;
        if (phone) {
            view = std::make_unique<IosNotificationDialogView>(time.animator, choices.allow(),
                                                               choices.dontAllow());
            const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
            target = allow ? g.allow : g.dontAllow;
        } else {
            // Passing true starts the banner with its menu already open, so its buttons answer
            // without a click on the options area first.
            view = std::make_unique<MacosNotificationDialogView>(time.animator, time.settings, true,
                                                                 choices.allow(), choices.dontAllow());
            view->resize(view->sizeHint());
            const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(view->width());
            target = allow ? g.allow : g.dontAllow;
        }
        view->show();
        click(*view, target);
        // Comparing the whole list catches a doubled call and a call to the other function as well
        // as a missing one.
        QCOMPARE(choices.calls, QStringList{allow ? QStringLiteral("allow") : QStringLiteral("dontAllow")});
    }

    // The phone prompt keeps its 300 points in a wider row; its title takes more than one centred line.
    void phoneKeepsItsWidth()
    {
        test::VirtualAnimator time;
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // The row becomes the parent through its layout and deletes the view, so the pointer needs
        // no delete.
        auto* phone = new IosNotificationDialogView(time.animator, {}, {});
        layout->addWidget(phone);
        row.resize(700, 400);
        row.show();
        QCOMPARE(phone->width(), 300);
        const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
        QVERIFY(g.title.height() > 30);
        QCOMPARE(g.allow.width(), g.dontAllow.width());
        // The arrow hangs below "Allow", pointing up at it.
        QVERIFY(!phone->arrow().isTurnedClockwise());
        QCOMPARE(phone->arrow().geometry().bottom() + 1, qRound(g.allow.bottom()));
        QVERIFY(phone->height() >= g.arrow.bottom() + AnimatedArrowView::restOffset);
    }

    void screenshots_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<bool>("disableAnimation");
        QTest::newRow("light") << Appearance::light << false;
        QTest::newRow("dark") << Appearance::dark << false;
        QTest::newRow("light, animation off") << Appearance::light << true;
    }

    // The banner before and after "Options" (and halfway through the fade while it animates), the desktop
    // and the phone imitations.
    void screenshots()
    {
        QFETCH(Appearance, appearance);
        QFETCH(bool, disableAnimation);
        const QString suffix = disableAnimation ? QStringLiteral("-animation-off") : QString();
        test::VirtualAnimator time(disableAnimation);

        auto* banner = new MacosNotificationDialogView(time.animator, time.settings, false, {}, {});
        test::Backdrop bannerHost(banner, 40, 420);
        bannerHost.show();
        time.scheduler.advance(500ms);
        const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(banner->width());
        // The geometry is in the banner's coordinates but the pictures are of the host, so
        // rectangles are shifted by this offset before their pixels are searched.
        const QPoint at = banner->mapTo(&bannerHost, QPoint());
        // The closed picture has to be taken before the click, since the menu does not close
        // again.
        QImage closed = grabView(bannerHost, appearance);
        saveScreenshot(bannerHost, QStringLiteral("banner-closed") + suffix);
        click(*banner, g.options);
        time.scheduler.advance(150ms);
        saveScreenshot(bannerHost, QStringLiteral("banner-150ms-after-options") + suffix);
        time.scheduler.advance(200ms);
        QImage open = grabView(bannerHost, appearance);
        saveScreenshot(bannerHost, QStringLiteral("banner-open") + suffix);
        // "Allow" shows only once the menu is open.
        const QRect allow = g.allow.translated(at).toAlignedRect();
        const QColor darkGray = ui::color(DSDarkGray(), banner);
        QVERIFY(!findColor(closed, allow, darkGray, 40));
        QVERIFY(findColor(open, allow, darkGray, 40));
        QVERIFY(findColor(open, g.options.translated(at).toAlignedRect(), ui::color(DSHighlight(), banner)));

        MacosNotificationDialogInDesktopView desktop(time.animator, time.settings, {}, {});
        desktop.resize(desktop.sizeHint());
        desktop.show();
        time.scheduler.advance(500ms);
        grabView(desktop, appearance);
        saveScreenshot(desktop, QStringLiteral("desktop") + suffix);

        auto* phone = new IosNotificationDialogView(time.animator, {}, {});
        test::Backdrop phoneHost(phone, 20);
        phoneHost.show();
        time.scheduler.advance(500ms);
        const QImage phoneImage = grabView(phoneHost, appearance);
        saveScreenshot(phoneHost, QStringLiteral("phone") + suffix);
        // The sampled point is halfway across the view's 300 points and 6 below its top, mapped
        // into the host's picture.
        const QPoint cardCorner = phone->mapTo(&phoneHost, QPoint(150, 6));
        QVERIFY(colorsMatch(phoneImage.pixelColor(cardCorner), ui::color(DSPureWhite(), phone), 6));
    }
};

QTEST_MAIN(TestNotificationPrompts)
#include "test_notificationprompts.moc"
