/*
 * Builds the analytics page once and then keeps it in step with the analytics menu. Changes of the
 * menu or of the window's pane mode ask for a sync(), which compares the menu with the kept m_kind
 * and m_slideShow, rebuilds the strip and the pager only when one of them differs, and then
 * refreshes labels, pills and padding. Clicks and keys write to the menu, its slide show or the
 * app state, and the widgets follow from there. Two paths do not wait for sync(): a change of kind
 * empties the old pages at once, and the slide show's own signals go straight to the pager and its
 * pages.
 */
#include "gui/analytics/AnalyticsView.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/CustomAnalyticsContainer.h"
#include "app/analytics/MonthAnalyticsContainer.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/analytics/WeekAnalyticsContainer.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/growth/types/TutorialItemKey.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/analytics/AnalyticsDetailViewContainer.h"
#include "gui/analytics/AnalyticsOverviewContainer.h"
#include "gui/analytics/CloudButton.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/analytics/PeriodStrip.h"
#include "gui/analytics/SelectedPeriodPage.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/Animations.h"
#include "gui/design/Divider.h"
#include "gui/design/FloatingBottomBar.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/PagedView.h"
#include "gui/design/SmallButton.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/main/FloatingAddButton.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The toolkit's default spacing between the items of a stack.
constexpr int defaultSpacing = 8;

// A key with no button of its own on screen: present for the router, never seen.
QWidget* hiddenKey(QWidget* parent, const QString& title)
{
    // The title is the widget's only text, so it goes into the accessible name. At one pixel and
    // lowered beneath its siblings, the key covers nothing. A key made after its parent is on
    // screen stays hidden until the caller shows it, as syncCurrentPeriod() does.
    auto* key = new QWidget(parent);
    key->setAccessibleName(title);
    key->setFixedSize(1, 1);
    key->lower();
    return key;
}

} // namespace

// m_kind is read from m_menu in the initialiser list, which works because the header declares
// m_menu before m_kind; members are initialised in declaration order.
AnalyticsView::AnalyticsView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                             QWidget* parent)
    : QWidget(parent), m_context(context), m_menu(context.services().analyticsMenu),
      m_observer(mainWindowObserver), m_kind(m_menu.selectedAnalyticsDateRange())
{
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(renderHeader());
    column->addWidget(new Divider(this));
    column->addWidget(renderFilterBar());
    column->addWidget(new Divider(this));
    m_pagerHost = new QVBoxLayout;
    m_pagerHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pagerHost, 1);
    // Not added to the column: the bar lies over the pager instead of taking height from it, so
    // its stacking order matters and kindChanged() has to raise it.
    m_bottom = renderBottomBar();
    renderShortcuts();

    ui::onSync(this, [this] { sync(); });
    connect(&m_menu, &AnalyticsMenu::changed, this, [this] { ui::scheduleSync(this); });
    // The old kind's figures stop following the store now, not at the next turn.
    connect(&m_menu, &AnalyticsMenu::selectedAnalyticsDateRangeChanged, this,
            [this](const AnalyticsDateRange& kind) {
                // m_kind is left as it is here, so the next sync() still sees the difference and
                // builds the new strip and pager.
                if (kind != m_kind)
                    resetBody();
            });
    connect(&m_observer, &MainWindowObserver::isDoublePaneModeChanged, this,
            [this] { ui::scheduleSync(this); });
    // Needs the header column, the pager host and the bottom bar made above. It sets m_slideShow,
    // which starts null, so the sync() after it finds nothing to rebuild and only fills in the
    // labels, pills and padding.
    kindChanged();
    sync();
}

// Defaulted here and not in the header, where FloatingBottomBar is only declared: the unique_ptr
// needs the complete type to destroy it.
AnalyticsView::~AnalyticsView() = default;

bool AnalyticsView::isCompact() const
{
    return !m_observer.isDoublePaneMode();
}

// Asks the menu on each call. The header's buttons and keys are made once but go through here when
// they act, so they step the kind selected at that moment and need no new connection when the kind
// changes.
TimeSlideShowGenerator& AnalyticsView::selectedSlideShow() const
{
    return m_menu.selectedSlideShow();
}

// Makes the part of the header that stays for the view's whole life. The strip below it depends on
// the kind, so kindChanged() appends it to m_headerColumn later.
QWidget* AnalyticsView::renderHeader()
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    m_header = new QWidget(this);
    m_headerColumn = new QVBoxLayout(m_header);
    m_headerColumn->setSpacing(headerSpacing);

    auto* rowHost = new QWidget(m_header);
    auto* grid = new QGridLayout(rowHost);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // The chevrons and the period button as one row: the period button's badge goes beside the whole row,
    // over neither chevron, while the chevrons keep acting at once.
    auto* period = new QWidget(rowHost);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->setSpacing(chevronSpacing);
    m_previous = new AnalyticsIconButton(animator,
                                         {.variant = AnalyticsIconButton::Variant::ChevronLeft,
                                          .action = [this] { selectedSlideShow().onPrevClick(); }},
                                         period);
    m_periodButton = new AnalyticsButton(
        animator,
        {.title = m_menu.displayedDateString(),
         .width = AnalyticsButton::ANALYTICS_MENU_WIDTH,
         .renderChevron = true,
         .action = [&appState =
                        services.appState] { appState.navigateToSheet(SheetType::analyticsDatePicker()); }},
        period);
    m_next = new AnalyticsIconButton(animator,
                                     {.variant = AnalyticsIconButton::Variant::ChevronRight,
                                      .action = [this] { selectedSlideShow().onNextClick(); }},
                                     period);
    m_share = new AnalyticsIconButton(animator,
                                      {.variant = AnalyticsIconButton::Variant::Share,
                                       .action =
                                           [this, &appState = services.appState] {
                                               // The range is read at the click, so the export
                                               // covers the period selected then, from its first to
                                               // its last date.
                                               const TimeSlideShowGenerator& slideShow = selectedSlideShow();
                                               appState.setExportDataParams(ExportDataParameter{
                                                   UsageInstrumentation::Source::AnalyticsViewButton,
                                                   {slideShow.selectedDate(), slideShow.selectedEndDate()}});
                                           }},
                                      rowHost);
    periodRow->addWidget(m_previous, 0, Qt::AlignVCenter);
    periodRow->addWidget(m_periodButton, 0, Qt::AlignVCenter);
    periodRow->addWidget(m_next, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(period, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The export button lies over the centred row at its trailing end, so it moves nothing of it.
    grid->addLayout(row, 0, 0);
    grid->addWidget(m_share, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The export button was made after the period row and would stack above it. Raising the row
    // lets the chevrons and the period button win the pointer wherever the two overlap in a narrow
    // header.
    period->raise();
    tutorial(m_periodButton, TutorialItemKey::changeReportPeriod, services.tutorialManager, period);

    const AppState& appState = services.appState;
    // These keys make the same calls as the chevrons, so they act on the slide show of whichever
    // kind is selected, although their titles speak of days.
    applyKS(KSModifier::KSLeft, hiddenKey(rowHost, QStringLiteral("Previous Day")), appState, std::nullopt,
            [this] { selectedSlideShow().onPrevClick(); });
    applyKS(KSModifier::KSRight, hiddenKey(rowHost, QStringLiteral("Next Day")), appState, std::nullopt,
            [this] { selectedSlideShow().onNextClick(); });
    m_headerColumn->addWidget(rowHost);
    return m_header;
}

QWidget* AnalyticsView::renderFilterBar()
{
    ui::Animator& animator = m_context.animator();
    m_filterBar = new QWidget(this);
    auto* row = new QHBoxLayout(m_filterBar);
    row->setContentsMargins(sidePadding, filterPadding, sidePadding, filterPadding);
    row->setSpacing(defaultSpacing);
    // The stretch comes first and pushes the pills to the trailing end; syncFilterBar() later
    // appends the clear pill after them.
    row->addStretch(1);
    // The action only flips the menu's value. The pill's own look follows in syncFilterBar(), so
    // it also stays right when the value is changed elsewhere.
    m_notesOnly = new ToggleCloudButton(
        animator, QStringLiteral("$show_notes_only"), m_menu.notesOnly(),
        [this] { m_menu.setNotesOnly(!m_menu.notesOnly()); }, m_filterBar);
    m_filter = new CloudButton(
        animator, QStringLiteral("$filter"), true,
        [&appState = m_context.services().appState] {
            appState.setMainPopUp(MainModalType::AnalyticsFilter());
        },
        m_filterBar);
    row->addWidget(m_notesOnly, 0, Qt::AlignVCenter);
    row->addWidget(m_filter, 0, Qt::AlignVCenter);
    return m_filterBar;
}

QWidget* AnalyticsView::renderBottomBar()
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    const int padding = int(CONSTANT::FLOATING_ADD_BUTTON::LEADING_PADDING);
    row->setContentsMargins(padding, 0, padding, int(CONSTANT::FLOATING_ADD_BUTTON::BOTTOM_PADDING));
    row->setSpacing(defaultSpacing);
    m_currentPeriodSlot = new ui::TransitionSlot(animator, bottom);
    m_currentPeriodSlot->setTransition([] { return ui::Transition::opacity(); });
    m_currentPeriodSlot->attachAnimation(DisableAnimationView(animator.settings(), quickSpring()));
    m_addButton = new FloatingAddButton(
        animator, services.appTheme,
        [&appState = services.appState] { appState.setShowFloatingContext(true); }, bottom);
    row->addWidget(m_currentPeriodSlot, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_addButton, 0, Qt::AlignVCenter);
    // The buttons float over the bottom of the period's figures; only they take the pointer.
    m_floatingBottom = std::make_unique<FloatingBottomBar>(this, bottom, [this] {
        QRegion region(m_addButton->geometry());
        // A button on its way out still counts, so the slot stays in the region until it is empty.
        // With nothing current and nothing leaving, only the add button's rectangle remains and
        // the rest of the bar lets the pointer through to the figures.
        if (m_currentPeriodSlot->currentWidget() || !m_currentPeriodSlot->leaving().isEmpty())
            region += m_currentPeriodSlot->geometry();
        return region;
    });
    m_floatingBottom->watch(m_currentPeriodSlot);
    return bottom;
}

void AnalyticsView::renderShortcuts()
{
    const AppState& appState = m_context.services().appState;
    using Preset = AnalyticsMenu::PresetDate;
    // The string literals decay to plain pointers, which gives the three tuples one type, as a
    // braced list in a range-for needs. The preset is copied into the action because the list is
    // gone once the loop ends, long before a key is pressed.
    for (const auto& [modifier, title, preset] :
         {std::tuple{KSModifier::KSCMDOpt1, "$daily_report", Preset::Today},
          std::tuple{KSModifier::KSCMDOpt2, "$weekly_report", Preset::ThisWeek},
          std::tuple{KSModifier::KSCMDOpt3, "$monthly_report", Preset::ThisMonth}})
        applyKS(modifier, hiddenKey(this, localizedString(QLatin1StringView(title))), appState, std::nullopt,
                [this, p = preset] { m_menu.mutateDateSelector(p); });
}

// Makes the figures of one page, called back by the SelectedPeriodPage that kindChanged() builds.
// The daily kind has a container of its own; the other three share the overview container and
// differ only in the period worked out from the date.
QWidget* AnalyticsView::renderBody(const QDateTime& date, QWidget* parent) const
{
    const ViewContext& context = m_context;
    // Goes by m_kind, not by the menu: between a change in the menu and the next sync() the pager
    // still belongs to the old kind, and its dates must be read as that kind's.
    switch (m_kind.kind()) {
    case AnalyticsDateRange::Kind::daily:
        return new AnalyticsDetailViewContainer(context, m_observer, date, parent);
    case AnalyticsDateRange::Kind::weekly:
        return new AnalyticsOverviewContainer(context, m_observer, WeekAnalyticsContainer{date}.period(),
                                              parent);
    case AnalyticsDateRange::Kind::monthly:
        return new AnalyticsOverviewContainer(context, m_observer, MonthAnalyticsContainer{date}.period(),
                                              parent);
    case AnalyticsDateRange::Kind::custom:
        return new AnalyticsOverviewContainer(
            context, m_observer, CustomAnalyticsContainer(date, int(m_kind.periodDays())).period(), parent);
    }
    // Reached only by a value outside the four kinds; the switch has no default, so a compiler can
    // warn when a new kind is not handled.
    return nullptr;
}

void AnalyticsView::sync()
{
    // The slide show is compared by address because the strip, the pager and the connections are
    // bound to that very object: an equal kind with another slide show still needs a rebuild.
    if (m_menu.selectedAnalyticsDateRange() != m_kind || &selectedSlideShow() != m_slideShow)
        kindChanged();
    m_periodButton->setTitle(m_menu.displayedDateString());
    syncFilterBar();
    syncCurrentPeriod();
    syncPadding();
}

// A new kind brings its own strip and its own pager: each is bound to the kind's pager object.
void AnalyticsView::kindChanged()
{
    // Comes before m_kind and m_slideShow move on, while the pages still belong to the old kind.
    // On the first call there is no pager yet and pages() is empty.
    resetBody();
    // Both members are set before the new pager exists, because its page builder reads m_slideShow
    // for the selection and renderBody() reads m_kind.
    m_kind = m_menu.selectedAnalyticsDateRange();
    m_slideShow = &selectedSlideShow();
    ui::Animator& animator = m_context.animator();
    const ViewServices& services = m_context.services();

    // Neither may be what sent the change: both go once the turn is over.
    for (QWidget* old : {m_strip, static_cast<QWidget*>(m_pager)}) {
        if (old) {
            // deleteLater() leaves the widget alive until control is back in the event loop.
            // Hiding it takes it out of the layout now, so the old and the new strip or pager
            // never share the space.
            old->hide();
            old->deleteLater();
        }
    }
    if (m_kind.kind() == AnalyticsDateRange::Kind::daily)
        m_strip = new DayWeekSelector(animator, m_context.clock(), services.projectService,
                                      m_menu.DaySlideShow(), m_header);
    else
        m_strip = new PeriodStrip(animator, *m_slideShow, m_observer, m_header);
    m_headerColumn->addWidget(m_strip);

    m_pager = new PagedView(
        animator, m_slideShow->page(),
        [this](const QVariant& key) {
            // The key is one of the dates that pagesChanged() handed over, wrapped in a QVariant.
            const QDateTime date = key.toDateTime();
            // Whether the page is selected is worked out as it is built, so a page made after the
            // selection moved starts out right; selectionChanged() only reaches pages that exist
            // already.
            return new SelectedPeriodPage(
                m_context.animator(), date,
                [this](const QDateTime& day, QWidget* page) { return renderBody(day, page); },
                date == m_slideShow->selectedDate(), DSBackground());
        },
        this);
    // Only the chevrons, the keys, the strips and a new selection move the pager.
    m_pager->setDragEnabled(false);
    // A period's figures cost more to paint than a frame allows: the pages slide as pictures.
    m_pager->setSlidesFromPictures(true);
    connect(m_pager, &PagedView::pageChanged, this,
            [this](int index) { m_slideShow->onItemPageChange(index); });
    m_pagerHost->addWidget(m_pager);

    // The old slide show is not destroyed with its pager, so its connections would stay. Going
    // from daily to weekly and back would then run pagesChanged() twice for each change of the
    // days. On the first call both handles are empty and disconnecting them does nothing.
    disconnect(m_itemsConnection);
    disconnect(m_selectionConnection);
    // The keys go to the pager in the turn its position moves.
    m_itemsConnection =
        connect(m_slideShow, &TimeSlideShowGenerator::itemsChanged, this, &AnalyticsView::pagesChanged);
    m_selectionConnection = connect(m_slideShow, &TimeSlideShowGenerator::selectedDateChanged, this,
                                    &AnalyticsView::selectionChanged);
    // The signals report only later changes, so the new pager gets its first keys here.
    pagesChanged();
    // A new child widget is stacked above its older siblings, so without this the new pager would
    // cover the floating buttons.
    m_bottom->raise();
}

// Every page turns into the loader, so no container of the old kind follows the store any longer.
void AnalyticsView::resetBody()
{
    for (SelectedPeriodPage* page : pages())
        page->setSelected(false);
}

void AnalyticsView::pagesChanged()
{
    QVariantList keys;
    for (const QDateTime& date : m_slideShow->items())
        keys.append(date);
    // The keys keep the order of the items, so the index that pageChanged reports can go back to
    // the slide show as it is.
    m_pager->setKeys(keys);
}

void AnalyticsView::selectionChanged()
{
    // A kind on its way in rebuilds the pages; the old ones stay loaders.
    if (m_menu.selectedAnalyticsDateRange() != m_kind)
        return;
    // Past the check above, the pages belong to the menu's kind. Selecting one earlier would undo
    // resetBody() and build figures for a kind that is about to go.
    SelectedPeriodPage::selectOnly(pages(), m_slideShow->selectedDate());
}

void AnalyticsView::syncFilterBar()
{
    m_notesOnly->setActive(m_menu.notesOnly());
    if (m_menu.hasNoFilter()) {
        // The pill may be what was clicked.
        if (m_clearFilter) {
            m_clearFilter->hide();
            m_clearFilter->deleteLater();
            // The QPointer would clear itself only when the pill is really deleted. Were a filter
            // set again before that, the check below would take the dying pill for a live one and
            // make no new one.
            m_clearFilter = nullptr;
        }
        return;
    }
    if (m_clearFilter)
        return;
    m_clearFilter = new CloudButton(
        m_context.animator(), QStringLiteral("$clear_filter"), false, [this] { m_menu.resetFilter(); },
        m_filterBar);
    // The cast holds because renderFilterBar() gave the bar a QHBoxLayout.
    static_cast<QHBoxLayout*>(m_filterBar->layout())->addWidget(m_clearFilter, 0, Qt::AlignVCenter);
    m_clearFilter->show();
}

// Keeps the button and its keyboard shortcut together: both are there while the menu offers a way
// back to the current period, and both go when it offers none.
void AnalyticsView::syncCurrentPeriod()
{
    const auto current = m_menu.optionalLabelAndNavigateToCurrentPeriod();
    if (!current) {
        m_currentPeriodSlot->clear();
        // Deleting null is harmless when there was no key, and the QPointer turns null by itself,
        // so a later sync makes a fresh key.
        delete m_currentPeriodKey;
        return;
    }
    // Asked again at the click: the kind may have changed since.
    const auto back = [this] {
        if (const auto now = m_menu.optionalLabelAndNavigateToCurrentPeriod())
            now->action();
    };
    // The label is the content's identity. A sync that finds the same label leaves the button
    // alone; another label puts in a new button, which fades in.
    if (m_currentPeriodSlot->key() != current->label) {
        const ViewServices& services = m_context.services();
        m_currentPeriodSlot->setContent({current->label,
                                         [this, &services, label = current->label, back] {
                                             return std::make_unique<SmallButton>(
                                                 m_context.animator(), services.appTheme,
                                                 SmallButton::Props{.type = SmallButtonType::Primary,
                                                                    .size = SmallButton::SizeVariant::base,
                                                                    .text = label,
                                                                    .action = back});
                                         },
                                         {},
                                         {}});
    }
    if (!m_currentPeriodKey) {
        m_currentPeriodKey = hiddenKey(this, localizedString(current->label));
        applyKS(KSModifier::KSCMDOpt0, m_currentPeriodKey, m_context.services().appState, std::nullopt, back);
        // The view may be on screen already, and Qt keeps a child added to a visible parent hidden
        // until it is shown.
        m_currentPeriodKey->show();
    }
}

// Only the header's side margins follow the pane mode: 12 in single-pane mode and 24 in
// double-pane mode, with 8 above and below in both. The filter bar keeps the 24 it was made with.
void AnalyticsView::syncPadding()
{
    const int side = isCompact() ? compactSidePadding : sidePadding;
    m_headerColumn->setContentsMargins(side, headerPadding, side, headerPadding);
}

DayWeekSelector* AnalyticsView::dayStrip() const
{
    return qobject_cast<DayWeekSelector*>(m_strip);
}

PeriodStrip* AnalyticsView::periodStrip() const
{
    return qobject_cast<PeriodStrip*>(m_strip);
}

// The null check is needed for the first kindChanged(), which resets the pages before any pager
// exists.
QList<SelectedPeriodPage*> AnalyticsView::pages() const
{
    QList<SelectedPeriodPage*> out;
    if (!m_pager)
        return out;
    for (QWidget* page : m_pager->pageWidgets())
        if (auto* periodPage = qobject_cast<SelectedPeriodPage*>(page))
            out << periodPage;
    return out;
}

// Also null when the selected page shows something other than a period container, since the cast
// then fails.
AnalyticsPeriodContainer* AnalyticsView::body() const
{
    for (SelectedPeriodPage* page : pages())
        if (page->isSelected())
            return qobject_cast<AnalyticsPeriodContainer*>(page->content());
    return nullptr;
}

CloudButton* AnalyticsView::clearFilterPill() const
{
    return m_clearFilter;
}

// Looks only at the slot's current widget, so a button that is still fading out is not returned.
SmallButton* AnalyticsView::currentPeriodButton() const
{
    return qobject_cast<SmallButton*>(m_currentPeriodSlot->currentWidget());
}

void AnalyticsView::paintEvent(QPaintEvent*)
{
    // The colour is resolved at each paint, so a repaint is enough to pick up another theme.
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
