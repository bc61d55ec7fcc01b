/*
 * Builds the day calendar screen and keeps its parts in step with a day generator. The chevrons,
 * the arrow keys, the today action and the date picker don't touch the pages themselves: they call
 * the generator, whose itemsChanged and selectedDateChanged signals come back to pagesChanged and
 * selectedDateChanged, and these refresh the pager, title, totals, open picker and today button.
 * Changes of the session machine take a second path, to the menu variant and the focus rules. The
 * navigator and the bottom layer must exist before the first of these updates runs, as the updates
 * use their widgets unchecked.
 */
#include "gui/calendar/TempCalDay.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/analytics/SelectedPeriodPage.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/calendar/TotalFocusHour.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/Animations.h"
#include "gui/design/Divider.h"
#include "gui/design/FloatingBottomBar.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/PagedView.h"
#include "gui/design/SmallButton.h"
#include "gui/main/FloatingAddButton.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace kairu {

// The generator is held by reference and fixed here for the screen's life: the one in params if
// given, else the analytics menu's. The order of the body matters: pager, navigator and bottom
// layer first, then the connections, then a first run of the updates.
TempCalDay::TempCalDay(const ViewContext& context, ActivityMenu& activityMenu, Params params, QWidget* parent)
    : QWidget(parent), m_context(context), m_activityMenu(activityMenu),
      m_daySlideShow(params.daySlideShow ? *params.daySlideShow
                                         : context.services().analyticsMenu.DaySlideShow()),
      m_flags(params.flags), m_datePickerShown(params.datePickerShown)
{
    const ViewServices& services = context.services();
    setFocusPolicy(Qt::NoFocus);

    m_pager = new PagedView(
        context.animator(), m_daySlideShow.page(),
        [this](const QVariant& key) {
            // The key is one of the dates pagesChanged put into the pager. The comparison below is
            // of whole moments and not of calendar days, so a page dated 4 May 00:00 would not
            // match a selected date of 4 May 09:30.
            const QDateTime date = key.toDateTime();
            return new SelectedPeriodPage(
                m_context.animator(), date,
                [this](const QDateTime& day, QWidget* page) { return buildCalendar(day, page); },
                date == m_daySlideShow.selectedDate(), DSCard());
        },
        this);
    // Pages change only through the navigator, the keys, today and the picker.
    m_pager->setDragEnabled(false);
    // A day's calendar costs more to paint than a frame allows: the pages slide as pictures.
    m_pager->setSlidesFromPictures(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CalendarNavigator());
    column->addWidget(m_pager, 1);

    // The bottom layer is left out of the column on purpose, so the pager keeps the full height
    // beneath the navigator and the buttons lie over it.
    m_bottom = buildBottomLayer();
    buildShortcuts();

    connect(&m_daySlideShow, &TimeSlideShowGenerator::itemsChanged, this, &TempCalDay::pagesChanged);
    connect(&m_daySlideShow, &TimeSlideShowGenerator::selectedDateChanged, this,
            &TempCalDay::selectedDateChanged);
    // Turns made on the pager itself; with drags and scrolls refused there are none today.
    connect(m_pager, &PagedView::pageChanged, this,
            [this](int index) { m_daySlideShow.onItemPageChange(index); });
    // The menu variant depends on the session state. The focus rule depends only on the to-do
    // flag, which is read again here because after construction this is the one place that calls
    // syncFocus.
    connect(&services.sessionMachine, &SessionMachineObservable::stateChanged, this, [this] {
        syncMenuVariant();
        syncFocus();
    });

    // The generator already has its pages and its day, so both updates are run once by hand. Pages
    // come first, so that selectedDateChanged can mark the selected one among them; a page made
    // later asks for the selected date itself.
    pagesChanged();
    selectedDateChanged();
    syncFocus();
}

// Defined here, where FloatingBottomBar is a complete type; the header only declares it, and the
// unique_ptr to it could not be destroyed there.
TempCalDay::~TempCalDay() = default;

// Besides returning the header, this sets m_dateButton and m_totalFocusHour, which
// selectedDateChanged uses without a null check, and the chevrons that syncFocus walks through.
QWidget* TempCalDay::CalendarNavigator()
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, int(headerPadding), 0, int(headerPadding));
    top->setSpacing(int(headerSpacing));
    auto* row = new QHBoxLayout;
    row->setSpacing(int(chevronSpacing));
    row->addStretch(1);
    m_previous = new AnalyticsIconButton(animator,
                                         {.variant = AnalyticsIconButton::Variant::ChevronLeft,
                                          .action = [this] { m_daySlideShow.onPrevClick(); }},
                                         header);
    // The title set here is only the first one; selectedDateChanged replaces it on each change of
    // day.
    m_dateButton = new AnalyticsButton(animator,
                                       {.title = services.analyticsMenu.dailyDateString(),
                                        .width = AnalyticsButton::ANALYTICS_MENU_WIDTH,
                                        .renderChevron = false,
                                        .action = [this] { setDatePickerShown(true); }},
                                       header);
    m_next = new AnalyticsIconButton(animator,
                                     {.variant = AnalyticsIconButton::Variant::ChevronRight,
                                      .action = [this] { m_daySlideShow.onNextClick(); }},
                                     header);
    m_previous->setObjectName(QStringLiteral("previousDay"));
    m_dateButton->setObjectName(QStringLiteral("dateButton"));
    m_next->setObjectName(QStringLiteral("nextDay"));
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addWidget(m_dateButton, 0, Qt::AlignVCenter);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
    row->addStretch(1);
    top->addLayout(row);
    m_weekSelector = new DayWeekSelector(animator, m_context.clock(), services.projectService,
                                         services.analyticsMenu.DaySlideShow(), header);
    top->addWidget(m_weekSelector);
    column->addLayout(top);

    column->addWidget(new Divider(header));
    m_totalFocusHour = new TotalFocusHour(services.managedObjectContext, m_context.clock(),
                                          m_daySlideShow.selectedDate(), header);
    column->addSpacing(int(totalsPadding));
    column->addWidget(m_totalFocusHour);
    column->addSpacing(int(totalsPadding));
    column->addWidget(new Divider(header));
    return header;
}

// The returned widget is a child of the screen but in none of its layouts; it is handed to
// FloatingBottomBar together with a function that tells which parts of it count as occupied.
QWidget* TempCalDay::buildBottomLayer()
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomLayer"));
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    const int padding = int(CONSTANT::FLOATING_ADD_BUTTON::LEADING_PADDING);
    row->setContentsMargins(padding, 0, padding, 0);
    // The slot stays in the row even when it has no button, so the add button keeps its place at
    // the right edge through the stretch between them.
    m_todaySlot = new ui::TransitionSlot(animator, bottom);
    m_todaySlot->setTransition([] { return ui::Transition::opacity(); });
    m_todaySlot->attachAnimation(DisableAnimationView(animator.settings(), quickSpring()));
    m_addButton = new FloatingAddButton(
        animator, services.appTheme,
        [&appState = services.appState] { appState.setShowFloatingContext(true); }, bottom);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    row->addWidget(m_todaySlot, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_addButton, 0, Qt::AlignVCenter);
    column->addLayout(row);

    // The first variant comes from the same rule that syncMenuVariant applies later; change both
    // calls together.
    m_menuSelector = new iOSMenuSelector(
        animator, services.appState, m_activityMenu,
        tempCalDayMenuVariant(services.sessionMachine.state(), services.featureFlagManager.isTodoEnabled()),
        m_flags.isDoublePaneMode, bottom);
    column->addWidget(m_menuSelector);

    // The buttons float over the calendar's last hours; only they and the selector's bar take the pointer.
    m_floatingBottom = std::make_unique<FloatingBottomBar>(this, bottom, [this] {
        // The region is in the bottom layer's coordinates, which is what geometry() gives for its
        // direct children, the add button and the slot.
        QRegion region(m_addButton->geometry());
        // A button that is fading out is no longer the current widget but is still on screen, so
        // the slot counts until nothing in it is leaving.
        if (m_todaySlot->currentWidget() || !m_todaySlot->leaving().isEmpty())
            region += m_todaySlot->geometry();
        // The bar's geometry is relative to the selector and has to be moved by the selector's
        // position: a bar at y 10 in a selector at y 60 belongs at y 70. isVisibleTo asks whether
        // the bar would show along with the selector, so the answer holds even before the screen
        // itself is shown.
        if (QWidget* bar = m_menuSelector->bar(); bar && bar->isVisibleTo(m_menuSelector))
            region += bar->geometry().translated(m_menuSelector->pos());
        return region;
    });
    m_floatingBottom->watch(m_todaySlot);
    return bottom;
}

// Each shortcut is attached to an empty child widget of one pixel that is in no layout and draws
// nothing; its accessible name carries the title. The children belong to the screen and go with
// it, so the actions may capture this.
void TempCalDay::buildShortcuts()
{
    const AppState& appState = m_context.services().appState;
    const auto key = [&](KSModifier modifier, const QString& title, std::function<void()> action) {
        auto* button = new QWidget(this);
        button->setAccessibleName(title);
        button->setFixedSize(1, 1);
        applyKS(modifier, button, appState, std::nullopt, std::move(action));
    };
    key(KSModifier::KSLeft, QStringLiteral("Previous Day"), [this] { m_daySlideShow.onPrevClick(); });
    key(KSModifier::KSRight, QStringLiteral("Next Day"), [this] { m_daySlideShow.onNextClick(); });
    key(KSModifier::KSCMDOpt0, localizedString(QStringLiteral("$today")), [this] { today(); });
}

// Builds the calendar for one page, with the page as its parent. Whether the date is today is
// decided once, at this moment, and settles whether projected blocks are shown.
QWidget* TempCalDay::buildCalendar(const QDateTime& date, QWidget* parent)
{
    const ViewServices& services = m_context.services();
    const bool isToday = isSelectedDayToday(date, m_context.clock().now());
    return new NewCalendarViewContainer(
        {date, showsProjectedBlocks(isToday, m_flags), ComponentPosition::GlobalPage},
        {services.appState, services.calendarStateManager, services.calendarManager, services.projectService,
         services.instr, services.scrollOffsetCalendarViewModel, m_context.clock(), m_context.scheduler(),
         &m_context},
        services.managedObjectContext, parent);
}

// Called by the modal each time it needs its content. The box has no parent, and its ownership
// passes to the caller; m_datePicker is a QPointer, so it turns null by itself if the box is
// destroyed first.
std::unique_ptr<QWidget> TempCalDay::buildDatePicker()
{
    auto box = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(box.get());
    const int padding = int(pickerPadding);
    row->setContentsMargins(padding, padding, padding, padding);
    auto* picker = new QCalendarWidget(box.get());
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setAccessibleName(QStringLiteral("ay"));
    // Hides the column of week numbers.
    picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weekends in the same ink as the other days, as the desktop's own date pickers show them.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        picker->setWeekdayTextFormat(day, picker->weekdayTextFormat(Qt::Monday));
    // The month arrows in the app's own chevrons, white on the highlighted bar.
    for (const auto& [name, symbol] : {std::pair{"qt_calendar_prevmonth", "chevron.left"},
                                       std::pair{"qt_calendar_nextmonth", "chevron.right"}})
        if (auto* arrow = picker->findChild<QToolButton*>(QLatin1StringView(name)))
            arrow->setIcon(ui::Icons::symbol(QLatin1StringView(symbol), pickerArrowSide, devicePixelRatioF(),
                                             Qt::white));
    // The picker works in local calendar days, so the moment is converted before its date is
    // taken: 23:00 UTC on 4 May is 5 May for a user at UTC+2.
    picker->setSelectedDate(m_daySlideShow.selectedDate().toLocalTime().date());
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A click or Return on a day picks it; moving through the month with the keys does not.
    connect(picker, &QCalendarWidget::clicked, this, &TempCalDay::pick);
    // Qt sends activated for Return and also for a double click, so pick can run more than once
    // for one choice; the repeat sets the same day again.
    connect(picker, &QCalendarWidget::activated, this, &TempCalDay::pick);
    row->addStretch(1);
    row->addWidget(picker);
    row->addStretch(1);
    m_datePicker = picker;
    return box;
}

// Turns the picked day into the moment it starts in local time. The date is set before the picker
// is closed, while m_datePicker still points to it, so selectedDateChanged can reach it.
void TempCalDay::pick(const QDate& date)
{
    if (!date.isValid())
        return;
    m_daySlideShow.setDate(date.startOfDay(), false);
    setDatePickerShown(false);
}

// The flag is written first because the modal reads it back through its binding. The modal's own
// changes arrive here too, through the binding's setter. On closing, the pointer is dropped at
// once, so datePicker() is null even if the widget lives a little longer.
void TempCalDay::setDatePickerShown(bool shown)
{
    m_datePickerShown = shown;
    // There is no modal before the first show; until then only the flag is kept, and the modal
    // finds it when it is made.
    if (m_picker)
        m_picker->update();
    if (!shown)
        m_datePicker = nullptr;
}

// The picker comes over the window the screen is shown in, which its host may choose only after building it.
void TempCalDay::showEvent(QShowEvent* event)
{
    // Show events come each time the screen reappears, so the modal is made only on the first; a
    // second one would be bound to the same flag.
    QWidget::showEvent(event);
    if (m_picker)
        return;
    m_picker = modal(
        m_context.animator(), m_context.services().appState, this,
        ModalBinding<bool>{[this] { return m_datePickerShown; },
                           [this](bool shown) { setDatePickerShown(shown); }},
        [this] { return buildDatePicker(); }, Edge::top, pickerMaxWidth);
}

// Uses the context's clock, the same one that decides whether the selected day is today, so the
// two agree under a substituted clock.
void TempCalDay::today()
{
    m_daySlideShow.setDate(m_context.clock().now(), false);
}

// Hands the pager the generator's dates as its keys; the page factory turns each key back into a
// date.
void TempCalDay::pagesChanged()
{
    QVariantList keys;
    for (const QDateTime& date : m_daySlideShow.items())
        keys.append(date);
    m_pager->setKeys(keys);
}

// Brings everything that names or shows the selected day up to date. The pager's position is not
// set here, since the pager was given the generator's page() when it was built.
void TempCalDay::selectedDateChanged()
{
    const QDateTime selected = m_daySlideShow.selectedDate();
    SelectedPeriodPage::selectOnly(pages(), selected);
    m_dateButton->setTitle(m_context.services().analyticsMenu.dailyDateString());
    m_totalFocusHour->setDate(selected);
    // The picker exists only while open. Setting its date from code emits neither clicked nor
    // activated, so this does not run pick again.
    if (m_datePicker)
        m_datePicker->setSelectedDate(selected.toLocalTime().date());
    syncTodayButton(isSelectedDayToday(selected, m_context.clock().now()));
}

void TempCalDay::syncTodayButton(bool isToday)
{
    // Clearing lets the button fade out by the slot's opacity transition instead of vanishing.
    if (isToday) {
        m_todaySlot->clear();
        return;
    }
    const ViewServices& services = m_context.services();
    // The factory may run after this method has returned. That is sound because services is itself
    // a reference to an object of the context, which outlives the screen, and not a local copy.
    m_todaySlot->setContent({QStringLiteral("today"),
                             [this, &services] {
                                 auto button = std::make_unique<SmallButton>(
                                     m_context.animator(), services.appTheme,
                                     SmallButton::Props{.type = SmallButtonType::Primary,
                                                        .size = SmallButton::SizeVariant::base,
                                                        .text = QStringLiteral("$today"),
                                                        .action = [this] { today(); }});
                                 button->setObjectName(QStringLiteral("todayButton"));
                                 return button;
                             },
                             {},
                             {}});
}

void TempCalDay::syncMenuVariant()
{
    const ViewServices& services = m_context.services();
    const auto variant =
        tempCalDayMenuVariant(services.sessionMachine.state(), services.featureFlagManager.isTodoEnabled());
    // Different session states can give the same variant; the selector is then left alone.
    if (variant != m_menuSelector->model().variant())
        m_menuSelector->setVariant(variant);
}

void TempCalDay::syncFocus()
{
    const bool focusable =
        tempCalDayControlsTakeFocus(m_context.services().featureFlagManager.isTodoEnabled());
    // The pointers have different types, so they are cast to one base for the list. The today
    // button is not among them, as it comes and goes with the slot.
    for (QWidget* control : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                             static_cast<QWidget*>(m_dateButton), static_cast<QWidget*>(m_addButton)})
        ui::newFocusable(control, focusable);
}

// Null while the slot has no current widget.
SmallButton* TempCalDay::todayButton() const
{
    return qobject_cast<SmallButton*>(m_todaySlot->currentWidget());
}

// Null when no page is selected, or when the selected page's content is not a day calendar.
NewCalendarViewContainer* TempCalDay::calendar() const
{
    for (SelectedPeriodPage* page : pages())
        if (page->isSelected())
            return qobject_cast<NewCalendarViewContainer*>(page->content());
    return nullptr;
}

// Keeps the pager's order and leaves out widgets of other types.
QList<SelectedPeriodPage*> TempCalDay::pages() const
{
    QList<SelectedPeriodPage*> out;
    for (QWidget* page : m_pager->pageWidgets())
        if (auto* dayPage = qobject_cast<SelectedPeriodPage*>(page))
            out << dayPage;
    return out;
}

void TempCalDay::paintEvent(QPaintEvent*)
{
    // The colour is looked up at each paint, so a repaint is enough to follow a change of theme.
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(DSCard(), this));
}

} // namespace kairu
