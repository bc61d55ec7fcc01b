// Every screen of the app as a person sees it on a real X server, at the window's first size and at a narrow
// one: each destination of the rail, each settings page and each page of the profile editor, every scroll
// area scrolled to its end. What lies in a page must be reachable, no tutorial badge may lie over the control
// it explains, and no sheet may reach outside the window it belongs to.
#include "DelegateFixture.h"
#include "SettingSidebarRow.h"
#include "app/main/TabBarMenu.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/preferences/types/SettingProfileDetailMenu.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Actionable.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/main/ContentView.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "gui/settings/SettingView.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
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

// The buttons under `root` that one of their own containers cuts: the part of a button outside an ancestor is
// not painted. A scroll area's viewport is left out, since scrolling shows the rest.
QStringList cutButtons(QWidget* root)
{
    QStringList faults;
    QList<QWidget*> buttons;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() &&
            (qobject_cast<Actionable*>(widget) || qobject_cast<QAbstractButton*>(widget)))
            buttons << widget;
    for (QWidget* button : buttons) {
        for (QWidget* ancestor = button->parentWidget(); ancestor && ancestor != root;
             ancestor = ancestor->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(ancestor->parentWidget()))
                break;
            const QRect placed(button->mapTo(ancestor, QPoint(0, 0)), button->size());
            // Wholly outside is off the page (another week of a paged row), not cut.
            if (placed.intersects(ancestor->rect()) && !ancestor->rect().contains(placed)) {
                faults << u"%1 %2 is cut by %3 (%4 of %5 wide, %6 of %7 high shown)"_qs
                              .arg(QString::fromLatin1(button->metaObject()->className()),
                                   button->objectName(),
                                   QString::fromLatin1(ancestor->metaObject()->className()))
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

// The badges of `window` that lie over their control.
QStringList coveringBadges(QWidget* window)
{
    QStringList faults;
    for (const TutorialTooltip* tip : window->findChildren<TutorialTooltip*>()) {
        auto* control = static_cast<QWidget*>(tip->parent());
        if (!tip->badge() || !tip->badge()->isVisible() || !control->isVisible())
            continue;
        const QRect badge(tip->badge()->mapToGlobal(QPoint(0, 0)), tip->badge()->size());
        const QRect hitArea(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (badge.intersects(hitArea))
            faults << enumToString(tip->key()) + u" covers its control"_qs;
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
    const QString where = u"%1x%2 %3: "_qs.arg(m_size.width()).arg(m_size.height()).arg(name);
    for (const QString& fault :
         unreachableEnds(&window()) + coveringBadges(&window()) + cutButtons(&window()))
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
        for (const QString& fault : unreachableEnds(sheet) + cutButtons(sheet))
            m_faults << where + u"sheet: "_qs + fault;
    }
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible())
            shown->repaint();
    saveScreenshot(window().screen()->grabWindow(0).toImage(),
                   u"%1x%2-%3"_qs.arg(m_size.width()).arg(m_size.height()).arg(name));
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

void TestDisplayWalk::everyPageFitsItsWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("first size") << QSize(800, 721);
    QTest::newRow("narrow") << QSize(440, 600);
}

void TestDisplayWalk::everyPageFitsItsWindow()
{
    QFETCH(QSize, size);
    m_size = size;
    m_faults.clear();
    m_fixture = std::make_unique<DelegateFixture>(
        [](AppFixture&) { DefaultsRepositories::onboardingRepository()->save(true); });
    m_fixture->launched();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    window().resize(size);
    m_input->click(window().mapToGlobal(QPoint(window().width() / 2, 4)));
    QTRY_VERIFY(window().isActiveWindow());
    play(1s);
    QCOMPARE(window().size(), size);
    // A build that names no phone edition's address shows no card for it.
    QVERIFY(!window().findChild<ShowiOSDownloadView*>());

    for (const MainMenuSelector& destination : tabBarItems(false)) {
        appState().navigateToActiveMenu(destination);
        play(1s);
        look(destination.shortString().remove(u'$'));
    }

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
