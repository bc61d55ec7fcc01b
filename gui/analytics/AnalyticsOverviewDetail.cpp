/*
 * Lays out one period's figures as a lazily built column of sections, with the session list below
 * it or beside it. The section builders read the stored summary when they run, so new figures are
 * stored first and then the affected sections are rebuilt by key. The daily chart goes into its
 * card at once or a turn later, and a strip laid over it paints the x labels. The session list is
 * made anew on a change of mode or of sessions, and takes over the old grouping when it is only
 * moving.
 */
#include "gui/analytics/AnalyticsOverviewDetail.h"

#include "app/analytics/OverviewXLabel.h"
#include "app/analytics/charts/StackedBarChartData.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/MainWindowObserver.h"
#include "app/model/date/DateHelpers.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/IntentionChart.h"
#include "gui/analytics/OverviewXLabelPainting.h"
#include "gui/analytics/ProgressChartDistribution.h"
#include "gui/analytics/StackedBarChart.h"
#include "gui/design/Divider.h"
#include "gui/design/LLazyVStack.h"
#include "gui/design/PillShell.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/SmallPill.h"
#include "gui/timeline/TimelineRowServices.h"
#include "gui/timeline/TimelineViewInner.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

namespace kairu {

namespace {

// Heights the lazy column starts from, replaced by the measured ones once a section is built.
constexpr qreal summaryEstimate = 160;
// The two tables start from 110 plus 36 a row: five categories give 110 + 5 * 36 = 290, and the
// column spacing of 12 makes it 302.
constexpr qreal rowEstimate = 36;
constexpr qreal tableEstimate = 110;

// A section of the lazy column with the column's spacing below it. The column measures a section by its size
// hint once it has the column's width: text that wraps asks for the height it takes at that width.
class SectionBox : public QWidget
{
public:
    // The spacing is a margin inside the box, so it counts in the height the column measures for
    // the section.
    SectionBox(QWidget* content, int bottom)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, bottom);
        layout->setSpacing(0);
        layout->addWidget(content);
    }

    QSize sizeHint() const override
    {
        // Without wrapping content the plain hint holds at any width. With it,
        // totalHeightForWidth() already includes the bottom margin, so the spacing is not added
        // again.
        const QSize hint = QWidget::sizeHint();
        if (width() > 0 && layout()->hasHeightForWidth())
            return QSize(hint.width(), layout()->totalHeightForWidth(width()));
        return hint;
    }
};

// The chart keeps 20 points under its bars for the x labels, where a week's two lines and today's dot do not
// fit. The labels are painted by this strip instead, laid over that row and reaching into the card's bottom
// padding, in the chart's own cells. It repaints with every frame of the bars below it, so the labels are
// made once a day, not at each frame.
class XLabelStrip : public QWidget
{
public:
    using Renderer = std::function<OverviewXLabel(int idx, const QDateTime& date)>;
    // The gap is taken from the top of the strip and the overflow added below the chart: with 20
    // points kept under the bars, the strip is 20 - 4 + 24 = 40 high. The overflow must stay below
    // the card's bottom padding of 32, or the labels would run out of the card's content.
    static constexpr int rowGap = 4;
    static constexpr int overflow = 24;

    // `parent` must be the chart's own parent, because follow() places the strip by the chart's
    // position in that parent.
    XLabelStrip(StackedBarChart* chart, Renderer renderer, const Clock& clock, const AppTheme& theme,
                QWidget* parent)
        : QWidget(parent), m_chart(chart), m_renderer(std::move(renderer)), m_clock(clock), m_theme(theme)
    {
        // The strip covers the bottom of the chart and would otherwise take the mouse events meant
        // for it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        chart->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The strip is in no layout, so it has to follow the chart's geometry itself. The event is
        // passed on, and the chart still handles it.
        if (watched == m_chart && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            follow();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const QVariantList& dates = m_chart->xLabels();
        // The labels depend on the local day, as they mark today. They are made again when that
        // day or the number of dates differs from the last time; the first paint finds an invalid
        // `m_madeOn` and so makes them. Dates changed without a change in their number would not
        // be noticed here.
        const QDate today = m_clock.now().toLocalTime().date();
        if (today != m_madeOn || m_labels.size() != dates.size()) {
            m_madeOn = today;
            m_labels.clear();
            for (int i = 0; i < int(dates.size()); ++i)
                m_labels.append(m_renderer(i, dates.at(i).toDateTime()));
        }
        const QRectF plot = this->plot();
        // The strip has the chart's x and width, so the plot's left and width hold here unchanged;
        // only the vertical extent is the strip's own. The same slot function and the chart's
        // spacing then put each label in its bar's cell.
        const QRectF row(plot.left(), 0, plot.width(), height());
        const QColor text = ui::color(DSBlack(), this);
        const QColor dot = ui::color(m_theme.activeColor(), this);
        QPainter painter(this);
        const OverviewXLabelPainter labels;
        for (int i = 0; i < int(m_labels.size()); ++i)
            labels.paint(painter, m_labels.at(i),
                         stackedBarChartSlot(row, i, int(m_labels.size()), m_chart->spacing()), text, dot);
    }

private:
    QRectF plot() const
    {
        // Measured in the chart's own coordinates; follow() adds the chart's position to get the
        // parent's.
        return stackedBarChartPlot(QRectF(m_chart->rect()), m_chart->data().renderYLabel(), true);
    }

    void follow()
    {
        const int top = int(plot().bottom()) + rowGap;
        setGeometry(m_chart->x(), m_chart->y() + top, m_chart->width(), m_chart->height() - top + overflow);
        // Keeps the strip above the chart, its sibling, which would otherwise be able to paint
        // over the labels.
        raise();
        update();
    }

    StackedBarChart* m_chart;
    Renderer m_renderer;
    const Clock& m_clock;
    const AppTheme& m_theme;
    QList<OverviewXLabel> m_labels;
    QDate m_madeOn;
};

QWidget* withSpacingBelow(QWidget* content, int bottom)
{
    return new SectionBox(content, bottom);
}

} // namespace

AnalyticsOverviewDetail::AnalyticsOverviewDetail(const ViewContext& context,
                                                 MainWindowObserver& mainWindowObserver, QDateTime firstDate,
                                                 QDateTime lastDate, AnalyticsDateRange type,
                                                 SessionStatisticSummary sessionStatistic, QWidget* parent)
    : QWidget(parent), m_context(context), m_firstDate(std::move(firstDate)), m_lastDate(std::move(lastDate)),
      m_type(std::move(type)), m_sessionStatistic(std::move(sessionStatistic)), m_row(new QHBoxLayout(this)),
      m_chartScroll(new QScrollArea), m_stack(new LLazyVStack)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_chartColumn = new QVBoxLayout(content);
    m_chartColumn->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    m_chartColumn->setSpacing(columnSpacing);
    m_chartColumn->addWidget(m_stack);
    m_chartColumn->addStretch(1);
    m_chartScroll->setFrameShape(QFrame::NoFrame);
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chartScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chartScroll->viewport()->setAutoFillBackground(false);
    m_chartScroll->setWidget(content);
    m_row->addWidget(m_chartScroll, 1);

    // These counts size the estimates once, from the figures given to the constructor.
    const qreal rows = qreal(m_sessionStatistic.progressChart.size());
    const qreal intentions = qreal(m_sessionStatistic.byIntention.size());
    // The keys are the names setSessionStatistic() and card() use, so a renamed section must be
    // renamed there too. Each builder reads `m_sessionStatistic` when it runs, not now: a section
    // first built after new figures came in shows those.
    m_stack->setSections({
        {QStringLiteral("summary"),
         {},
         [this] { return withSpacingBelow(summary(), columnSpacing); },
         summaryEstimate + columnSpacing},
        {QStringLiteral("dailyDistribution"),
         {},
         [this] { return withSpacingBelow(dailyDistributionCard(), columnSpacing); },
         qreal(cardHeight + columnSpacing)},
        {QStringLiteral("progressChart"),
         {},
         [this] {
             return withSpacingBelow(new ProgressChartDistribution(m_context.services().analyticsMenu,
                                                                   m_sessionStatistic.progressChart),
                                     columnSpacing);
         },
         tableEstimate + rows * rowEstimate + columnSpacing},
        {QStringLiteral("intentionChart"),
         {},
         [this] { return withSpacingBelow(new IntentionChart(m_sessionStatistic.byIntention), 0); },
         tableEstimate + intentions * rowEstimate},
    });

    // The column gives its sections its width when it builds them; a later width reaches the ones built.
    m_stack->installEventFilter(this);

    // Comes after both layouts are filled: placeList() inserts above the chart column's closing
    // stretch or appends to the right of the scroll area. There is no list yet, so this first call
    // groups the sessions.
    m_doublePane = mainWindowObserver.isDoublePaneMode();
    placeList(m_doublePane);
    // The observer announces every width report; only a change of mode moves the list.
    connect(&mainWindowObserver, &MainWindowObserver::isDoublePaneModeChanged, this, [this](bool doublePane) {
        if (doublePane != m_doublePane)
            placeList(doublePane);
    });
}

void AnalyticsOverviewDetail::setSessionStatistic(SessionStatisticSummary sessionStatistic)
{
    // Compared before the move below, which overwrites the old figures. The new ones must in turn
    // be stored before any rebuild, since the builders read them from the member.
    const SessionStatisticChanges changes =
        SessionStatisticChanges::between(m_sessionStatistic, sessionStatistic);
    m_sessionStatistic = std::move(sessionStatistic);
    if (changes.analyticsSummary)
        m_stack->rebuildSection(QStringLiteral("summary"));
    if (changes.stackedSeriesData)
        m_stack->rebuildSection(QStringLiteral("dailyDistribution"));
    if (changes.progressChart)
        m_stack->rebuildSection(QStringLiteral("progressChart"));
    if (changes.byIntention)
        m_stack->rebuildSection(QStringLiteral("intentionChart"));
    // The mode stays as it is; `true` makes placeList() group the new sessions instead of taking
    // the old list's grouping.
    if (changes.filteredSt)
        placeList(m_doublePane, true);
}

double AnalyticsOverviewDetail::spacing() const
{
    return m_type.kind() == AnalyticsDateRange::Kind::weekly ? 12 : 2;
}

QVariantList AnalyticsOverviewDetail::xLabels(const AnalyticsDateRange& type, const QDateTime& firstDate,
                                              const QDateTime& lastDate)
{
    QList<QDateTime> dates;
    switch (type.kind()) {
    case AnalyticsDateRange::Kind::weekly:
        // A week's range is reckoned from its first date alone, `lastDate` playing no part; the
        // other kinds run to `lastDate`.
        dates = getDateArrayBetween(firstDate, firstDate.addDays(7));
        break;
    case AnalyticsDateRange::Kind::monthly:
    case AnalyticsDateRange::Kind::custom:
        dates = getDateArrayBetween(firstDate, lastDate);
        break;
    // Leaves the list empty, so a day has no labels. With every kind named and no default, a
    // compiler can warn when one is added.
    case AnalyticsDateRange::Kind::daily:
        break;
    }
    QVariantList labels;
    labels.reserve(dates.size());
    for (const QDateTime& date : dates)
        labels.append(date);
    return labels;
}

QWidget* AnalyticsOverviewDetail::summary() const
{
    // The comparison with the period before shows also for the period holding today.
    return new TimelineViewInner(m_context, m_sessionStatistic.analyticsSummary, false);
}

QWidget* AnalyticsOverviewDetail::dailyDistributionCard() const
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(cardHorizontalPadding, cardTopPadding, cardHorizontalPadding,
                               cardBottomPadding);
    column->setSpacing(cardSpacing);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addStretch(1);
    titleRow->addWidget(new SmallPill(LocalizedKey{QStringLiteral("$daily_distribution"), {}}, std::nullopt));
    column->addLayout(titleRow);
    // Holds the title at the top while there is no chart. addDailyChart() takes out the column's
    // last item, so this stretch must stay last.
    column->addStretch(1);
    // From 1 January to 1 February is 31 days and the chart is built at once; to 2 February is 32
    // and it is queued. The queued call is bound to `content`: if the section is rebuilt first and
    // the card deleted, the call is dropped with it. When it does run, it reads the figures
    // current by then.
    if (m_type.kind() != AnalyticsDateRange::Kind::daily) {
        // A chart of more days than a month's lays out hundreds of labels: it comes a turn after the rest
        // of the column, which would otherwise wait for it.
        if (m_firstDate.daysTo(m_lastDate) > maxDaysBuiltAtOnce)
            QMetaObject::invokeMethod(
                content, [this, content, column] { addDailyChart(content, column); }, Qt::QueuedConnection);
        else
            addDailyChart(content, column);
    }
    auto* card = new PillShell({content});
    // With the spacing below it the card takes 240 + 12 = 252, just the section's estimate.
    card->setFixedHeight(cardHeight);
    return card;
}

void AnalyticsOverviewDetail::addDailyChart(QWidget* content, QVBoxLayout* column) const
{
    // Null for a day, which the caller has ruled out; nothing below checks it.
    StackedBarChart* chart = dailyChart();
    // In the place of the stretch under the title.
    delete column->takeAt(column->count() - 1);
    // Adding the chart to the layout makes it a child of `content`, the parent the strip is given
    // too. The strip reads the chart's position as soon as it is made, so the chart goes in first.
    column->addWidget(chart, 1);
    const bool weekly = m_type.kind() == AnalyticsDateRange::Kind::weekly;
    new XLabelStrip(
        chart,
        [this, weekly](int idx, const QDateTime& date) {
            return weekly ? weeklyLabelRenderer(idx, date) : monthlyLabelRenderer(idx, date);
        },
        m_context.clock(), m_context.services().appTheme, content);
}

StackedBarChart* AnalyticsOverviewDetail::dailyChart() const
{
    const QVariantList labels = xLabels(m_type, m_firstDate, m_lastDate);
    if (m_type.kind() == AnalyticsDateRange::Kind::daily)
        return nullptr;
    auto* chart = new StackedBarChart(
        m_context.animator(), StackedBarChartData(m_sessionStatistic.stackedSeriesData, 0, std::nullopt));
    chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The strip reads this spacing back from the chart to find its cells, so bars and labels
    // cannot drift apart.
    chart->setSpacing(spacing());
    // The row stays kept under the bars; the strip over it paints the labels.
    chart->setXLabels(labels, [](QPainter&, int, const QVariant&, const QRectF&) {});
    return chart;
}

OverviewXLabel AnalyticsOverviewDetail::weeklyLabelRenderer(int, const QDateTime& week) const
{
    // The clock is read at each call, so labels made again after midnight mark the new day.
    return weeklyXLabel(week, m_context.clock().now());
}

OverviewXLabel AnalyticsOverviewDetail::monthlyLabelRenderer(int idx, const QDateTime& day) const
{
    return monthlyXLabel(idx, day, m_context.clock().now());
}

PillShell* AnalyticsOverviewDetail::card() const
{
    // No body exists until the lazy column has built the section, so this is null before that.
    QWidget* body = m_stack->bodyOf(QStringLiteral("dailyDistribution"));
    return body ? body->findChild<PillShell*>() : nullptr;
}

StackedBarChart* AnalyticsOverviewDetail::chart() const
{
    PillShell* shell = card();
    // Also null for a day, and for a long period while its queued chart is still to come.
    return shell ? shell->findChild<StackedBarChart*>() : nullptr;
}

// The list is built anew for either mode, as it takes the mode in its constructor. The mode is
// remembered so that setSessionStatistic() can pass it back and the observer's handler can tell a
// real change.
void AnalyticsOverviewDetail::placeList(bool doublePane, bool sessionsChanged)
{
    m_doublePane = doublePane;
    // A list only moving keeps its sessions' grouping: a year holds thousands.
    QHash<QString, QList<SessionTaskStruct>> grouped =
        m_list && !sessionsChanged ? m_list->data()
                                   : groupedtimeline::groupSessions(m_sessionStatistic.filteredSt);
    // The grouping was copied out above, so the old list can go. Both members are QPointers and
    // become null on deletion: the divider then stays null in single-pane mode, which is what
    // listHasOwnColumn() reports.
    delete m_list;
    delete m_divider;
    const ViewServices& services = m_context.services();
    const TimelineRowServices rowServices{services.projectService, services.toastQueue};
    auto* list =
        new GroupedByDateTimelineView(std::move(grouped), m_firstDate, m_lastDate, true, doublePane,
                                      services.appState, rowServices, m_context.clock().now());
    m_list = list;
    if (doublePane) {
        m_divider = new Divider(DSLineSeparator(), Qt::Vertical);
        m_row->addWidget(m_divider);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The same stretch as the chart's scroll area, so the two columns are given equal shares.
        m_row->addWidget(list, 1);
    } else {
        // After the charts, above the closing stretch; it scrolls with them.
        m_chartColumn->insertWidget(m_chartColumn->count() - 1, list);
    }
}

bool AnalyticsOverviewDetail::eventFilter(QObject* watched, QEvent* event)
{
    // An event filter runs ahead of the stack's own handler, while the stack's geometry is already
    // the new one, so width() can be used here. The fixed width is what lets wrapping sections
    // report their height at that width.
    if (watched == m_stack && event->type() == QEvent::Resize) {
        // Before the column places its sections at the new width and measures them again.
        for (const QString& key : m_stack->builtKeys())
            m_stack->bodyOf(key)->setFixedWidth(m_stack->width());
    }
    return QWidget::eventFilter(watched, event);
}

void AnalyticsOverviewDetail::paintEvent(QPaintEvent*)
{
    // The named colour is resolved at each paint, so a change of appearance needs no stored colour
    // updated.
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
