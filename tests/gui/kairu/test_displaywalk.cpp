// Every screen of the app as a person sees it on a real X server, at the window's first size and at a narrow
// one, in the light and the dark appearance: each destination of the rail, each settings page and each page
// of the profile editor, every scroll area scrolled to its end. Every control in a page must be whole and
// reachable, no tutorial badge may lie over a control, and no sheet may reach outside the window it belongs
// to. The analytics chevrons are clicked where a person clicks them and must move the period.
#include "DelegateFixture.h"
#include "SettingSidebarRow.h"
#include "app/design/AppTheme.h"
#include "app/main/TabBarMenu.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/preferences/types/SettingProfileDetailMenu.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "gui/analytics/AnalyticsView.h"
#include "gui/design/Actionable.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/main/ContentView.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "gui/settings/SettingView.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

Q_DECLARE_METATYPE(kairu::KairuTheme)
using namespace std::chrono_literals;

namespace {

constexpr auto frame = 50ms;

// Whether `widget` belongs to `area`'s own content rather than to a scroll area nested in it.
bool isOwnContent(const QWidget* widget, const QScrollArea* area)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w == area)
            return true;
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return false;
    }
    return false;
}

// Every shown scroll area under `root`, scrolled to its end: the ones whose lowest shown widget still lies
// below the visible area, each with the name of that widget and how far down it ends.
QStringList unreachableEnds(QWidget* root)
{
    QStringList faults;
    // Scrolling lets lazy lists make and drop rows: an area found before may be gone.
    QList<QPointer<QScrollArea>> areas;
    for (QScrollArea* area : root->findChildren<QScrollArea*>())
        areas << area;
    for (const QPointer<QScrollArea>& area : areas) {
        if (!area || !area->isVisible() || !area->widget())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QWidget* viewport = area->viewport();
        int lowest = 0;
        QString lowestName;
        for (QWidget* widget : area->widget()->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(area->widget()) || widget->height() <= 1 || !isOwnContent(widget, area))
                continue;
            const int bottom = widget->mapTo(viewport, QPoint(0, widget->height())).y();
            if (bottom > lowest) {
                lowest = bottom;
                lowestName =
                    QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
            }
        }
        if (lowest > viewport->height() + 1)
            faults << u"%1 in %2 ends at %3, below the visible %4"_qs.arg(lowestName)
                          .arg(QString::fromLatin1(area->parentWidget()->metaObject()->className()))
                          .arg(lowest)
                          .arg(viewport->height());
        if (area)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    }
    return faults;
}

// What takes a click of its own. Scroll bars belong to their areas, which show them where they fit.
bool isControl(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const Actionable*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

QString nameOf(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u' ' + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        name += u" \"" + button->text() + u'"';
    return name;
}

QList<QPointer<QWidget>> shownControls(QWidget* root)
{
    QList<QPointer<QWidget>> controls;
    // A sheet is a window of its own, looked at on its own.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && isControl(widget) && widget->window() == root->window())
            controls << widget;
    return controls;
}

// The part of `widget` that its ancestors up to its window let be painted, in the window's coordinates.
QRect paintedPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* ancestor = widget->parentWidget(); ancestor && ancestor != window;
         ancestor = ancestor->parentWidget())
        part &= QRect(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
    return part & window->rect();
}

// The controls under `root` that one of their own containers cuts: the part of a control outside an ancestor
// is not painted. A scroll area's viewport is left out, since scrolling shows the rest.
QStringList cutControls(QWidget* root)
{
    QStringList faults;
    for (const QPointer<QWidget>& control : shownControls(root)) {
        for (QWidget* ancestor = control->parentWidget(); ancestor && ancestor != root;
             ancestor = ancestor->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(ancestor->parentWidget()))
                break;
            const QRect placed(control->mapTo(ancestor, QPoint(0, 0)), control->size());
            // Wholly outside is off the page (another week of a paged row), not cut.
            if (placed.intersects(ancestor->rect()) && !ancestor->rect().contains(placed)) {
                faults << u"%1 is cut by %2 (%3 of %4 wide, %5 of %6 high shown)"_qs
                              .arg(nameOf(control), QString::fromLatin1(ancestor->metaObject()->className()))
                              .arg(placed.intersected(ancestor->rect()).width())
                              .arg(placed.width())
                              .arg(placed.intersected(ancestor->rect()).height())
                              .arg(placed.height());
                break;
            }
        }
    }
    return faults;
}

// Whether an ancestor of `control` below `top` leaves all of it out: another page of a paged row.
bool offItsPage(const QWidget* control, const QWidget* top)
{
    for (const QWidget* ancestor = control->parentWidget(); ancestor && ancestor != top;
         ancestor = ancestor->parentWidget())
        if (!QRect(control->mapTo(ancestor, QPoint(0, 0)), control->size()).intersects(ancestor->rect()))
            return true;
    return false;
}

// Scrolls `area` as little as it takes to show all of `control`, its top first when it is taller than the
// area. QScrollArea::ensureWidgetVisible shows only a text field's cursor.
void scrollToShow(QScrollArea* area, QWidget* control)
{
    const QRect placed(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
    const auto scroll = [](QScrollBar* bar, int start, int length, int visible) {
        if (start + length - bar->value() > visible)
            bar->setValue(start + length - visible);
        if (start < bar->value())
            bar->setValue(start);
    };
    scroll(area->verticalScrollBar(), placed.y(), placed.height(), area->viewport()->height());
    scroll(area->horizontalScrollBar(), placed.x(), placed.width(), area->viewport()->width());
}

// The controls under `root` that a person cannot bring into view: outside the window, or in a scroll area
// that does not scroll far enough to show them whole (their top, when they are taller than the area).
QStringList unreachableControls(QWidget* root)
{
    QStringList faults;
    const QList<QPointer<QWidget>> controls = shownControls(root);
    for (const QPointer<QWidget>& control : controls) {
        // Scrolling lets lazy lists make and drop rows: a control found before may be gone.
        if (!control || !control->isVisible())
            continue;
        QScrollArea* area = nullptr;
        for (QWidget* ancestor = control->parentWidget(); ancestor && !area;
             ancestor = ancestor->parentWidget())
            area = qobject_cast<QScrollArea*>(ancestor);
        if (area && area->widget() && area->widget()->isAncestorOf(control)) {
            if (offItsPage(control, area->widget()))
                continue;
            scrollToShow(area, control);
            QCoreApplication::processEvents();
            if (!control)
                continue;
            const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            const QRect needed = shown.height() > area->viewport()->height()
                                     ? QRect(shown.topLeft(), QSize(shown.width(), 1))
                                     : shown;
            if (!area->viewport()->rect().contains(needed))
                faults << u"%1 in %2 cannot be scrolled into view (at %3,%4 %5x%6 of a %7x%8 area; its "
                          u"content %9 high, %10 at least)"_qs
                              .arg(nameOf(control),
                                   QString::fromLatin1(area->parentWidget()->metaObject()->className()))
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(area->viewport()->width())
                              .arg(area->viewport()->height())
                              .arg(area->widget()->height())
                              .arg(area->widget()->minimumSizeHint().height());
        } else if (!area && !offItsPage(control, control->window())) {
            const QRect placed(control->mapTo(control->window(), QPoint(0, 0)), control->size());
            if (!control->window()->rect().contains(placed))
                faults << u"%1 lies outside its window at %2,%3 %4x%5"_qs.arg(nameOf(control))
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height());
        }
    }
    for (QScrollArea* area : root->findChildren<QScrollArea*>())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    QCoreApplication::processEvents();
    return faults;
}

// The badges of `window` that lie over a control, their own or any other.
QStringList coveringBadges(QWidget* window)
{
    QStringList faults;
    for (const TutorialTooltip* tip : window->findChildren<TutorialTooltip*>()) {
        if (!tip->badge() || !tip->badge()->isVisible())
            continue;
        const QRect badge = paintedPart(tip->badge());
        for (const QPointer<QWidget>& control : shownControls(window)) {
            // What holds the badge's control is no neighbour of it.
            if (control->isAncestorOf(static_cast<QWidget*>(tip->parent())))
                continue;
            if (badge.intersects(paintedPart(control)))
                faults << enumToString(tip->key()) + u"'s badge covers "_qs + nameOf(control);
        }
    }
    return faults;
}

} // namespace

class TestDisplayWalk : public QObject
{
    Q_OBJECT

public:
    explicit TestDisplayWalk(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no real window system here");
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        m_input = std::make_unique<XTestClient>(m_display);
    }
    void cleanup();

    void everyPageFitsItsWindow_data();
    void everyPageFitsItsWindow();

private:
    // Clicks the analytics chevrons where a person would and checks that each moves the period.
    void stepThePeriod();
    AppState& appState() { return *m_fixture->app->appState(); }
    MainWindow& window() { return m_fixture->window(); }
    ContentView& root() { return *qobject_cast<ContentView*>(window().rootView()); }
    void play(std::chrono::milliseconds span);
    void click(QWidget* widget);
    // Looks at what the window and its sheet show now; `name` says where the walk is.
    void look(const QString& name);
    void walkProfileEditor(const QString& name);

    QByteArray m_display;
    QSize m_size;
    QString m_appearance;
    std::unique_ptr<XTestClient> m_input;
    std::unique_ptr<DelegateFixture> m_fixture;
    QStringList m_faults;
};

void TestDisplayWalk::cleanup()
{
    m_fixture.reset();
    QCoreApplication::processEvents();
}

void TestDisplayWalk::play(std::chrono::milliseconds span)
{
    for (std::chrono::milliseconds done{0}; done < span; done += frame) {
        m_fixture->f.scheduler->advance(frame);
        QCoreApplication::processEvents();
    }
}

void TestDisplayWalk::click(QWidget* widget)
{
    QVERIFY(widget && widget->isVisible());
    m_input->click(widget->mapToGlobal(widget->rect().center()));
    QCoreApplication::processEvents();
    play(1s);
}

void TestDisplayWalk::look(const QString& name)
{
    const QString where =
        u"%1x%2 %3 %4: "_qs.arg(m_size.width()).arg(m_size.height()).arg(m_appearance, name);
    for (const QString& fault : unreachableEnds(&window()) + coveringBadges(&window()) +
                                    cutControls(&window()) + unreachableControls(&window()))
        m_faults << where + fault;
    if (SheetDialog* sheet = root().sheets()->sheetWindow(); sheet && sheet->isVisible()) {
        if (!window().frameGeometry().contains(sheet->frameGeometry()))
            m_faults << where + u"the sheet at %1,%2 %3x%4 reaches outside the window at %5,%6 %7x%8"_qs
                                    .arg(sheet->frameGeometry().x())
                                    .arg(sheet->frameGeometry().y())
                                    .arg(sheet->frameGeometry().width())
                                    .arg(sheet->frameGeometry().height())
                                    .arg(window().frameGeometry().x())
                                    .arg(window().frameGeometry().y())
                                    .arg(window().frameGeometry().width())
                                    .arg(window().frameGeometry().height());
        for (const QString& fault : unreachableEnds(sheet) + cutControls(sheet) + unreachableControls(sheet))
            m_faults << where + u"sheet: "_qs + fault;
    }
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible())
            shown->repaint();
    saveScreenshot(window().screen()->grabWindow(0).toImage(),
                   u"%1x%2-%3-%4"_qs.arg(m_size.width()).arg(m_size.height()).arg(m_appearance, name));
}

void TestDisplayWalk::walkProfileEditor(const QString& name)
{
    SheetDialog* sheet = root().sheets()->sheetWindow();
    QVERIFY(sheet);
    auto* editor = sheet->findChild<SettingProfileDetailView*>();
    QVERIFY(editor);
    for (const SettingProfileDetailMenu menu :
         {SettingProfileDetailMenu::General, SettingProfileDetailMenu::Session,
          SettingProfileDetailMenu::Notification, SettingProfileDetailMenu::WebBlocker,
          SettingProfileDetailMenu::AppBlocker}) {
        editor->selectMenu(menu);
        play(1s);
        look(name + u"-profile-"_qs + id(menu).remove(u'$'));
    }
    appState().setSheet(std::nullopt);
    play(1s);
}

void TestDisplayWalk::stepThePeriod()
{
    AnalyticsView* analytics = nullptr;
    for (AnalyticsView* view : window().findChildren<AnalyticsView*>())
        if (view->isVisible())
            analytics = view;
    QVERIFY(analytics);
    const QString today = analytics->periodButton()->props().title;
    const auto clickAtCentre = [this](QWidget* chevron) {
        QTest::mouseClick(chevron, Qt::LeftButton, {}, chevron->rect().center());
        play(1s);
    };
    clickAtCentre(analytics->previousButton());
    const QString yesterday = analytics->periodButton()->props().title;
    QVERIFY2(yesterday != today, qPrintable(today));
    // The tip of the period is the period button's alone.
    QVERIFY(!appState().shownTutorialItem());
    clickAtCentre(analytics->nextButton());
    QCOMPARE(analytics->periodButton()->props().title, today);
}

void TestDisplayWalk::everyPageFitsItsWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<KairuTheme>("theme");
    for (const auto& [name, size] :
         {std::pair{"first size", QSize(800, 721)}, std::pair{"narrow", QSize(440, 600)}})
        for (const KairuTheme theme : {KairuTheme::light, KairuTheme::dark})
            QTest::newRow(qPrintable(u"%1, %2"_qs.arg(QLatin1StringView(name), toString(theme))))
                << size << theme;
}

void TestDisplayWalk::everyPageFitsItsWindow()
{
    QFETCH(QSize, size);
    QFETCH(KairuTheme, theme);
    m_size = size;
    m_appearance = toString(theme);
    m_faults.clear();
    m_fixture = std::make_unique<DelegateFixture>(
        [](AppFixture&) { DefaultsRepositories::onboardingRepository()->save(true); });
    m_fixture->app->appTheme().setCurrentTheme(theme);
    m_fixture->launched();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    window().resize(size);
    m_input->click(window().mapToGlobal(QPoint(window().width() / 2, 4)));
    QTRY_VERIFY(window().isActiveWindow());
    play(1s);
    QCOMPARE(window().size(), size);
    QCOMPARE(ui::Theme::appearanceOf(&window()),
             theme == KairuTheme::dark ? ui::Appearance::dark : ui::Appearance::light);
    // A build that names no phone edition's address shows no card for it.
    QVERIFY(!window().findChild<ShowiOSDownloadView*>());

    bool stepped = false;
    for (const MainMenuSelector& destination : tabBarItems(false)) {
        appState().navigateToActiveMenu(destination);
        play(1s);
        look(destination.shortString().remove(u'$'));
        if (destination.kind() == MainMenuSelector::Kind::Analytics) {
            stepThePeriod();
            if (QTest::currentTestFailed())
                return;
            stepped = true;
        }
    }
    QVERIFY(stepped);

    // Settings, row by row down its sidebar; the indented rows open the profile editor on its pages.
    appState().navigateToActiveMenu(settingsMenuDestination());
    play(1s);
    auto* screen = root().findChild<SettingView*>();
    QVERIFY(screen && screen->isVisible());
    QList<PreferenceMenu> pages;
    for (SettingMenuList* section : screen->sidebar()->sections())
        for (const auto& item : section->items())
            pages << item.variant;
    QVERIFY(pages.size() > 10);
    for (const PreferenceMenu page : pages) {
        SettingMenuItem* row = sidebarRow(*screen, page);
        QVERIFY(row);
        click(row);
        const QString name = u"settings-"_qs + toString(page);
        if (root().sheets()->sheetWindow())
            walkProfileEditor(name);
        else
            look(name);
    }
    for (const QString& fault : std::as_const(m_faults))
        qWarning().noquote() << fault;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QString::number(m_faults.size()) + u" faults, listed above"_qs));
}

int main(int argc, char** argv)
{
    Xvfb server;
    const bool onX = runOnXvfb(server, QSize(1280, 900));
    keptGuiApplication(argc, argv);
    TestDisplayWalk test(onX ? server.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_displaywalk.moc"
