#include "gui/timeline/GroupedByDateTimelineView.h"

#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/design/Palette.h"
#include "app/model/date/DateFormatter.h"
#include "app/settings/appstate/AppState.h"
#include "app/timeline/TimelineItemModel.h"
#include "gui/design/CardStyle.h"
#include "gui/design/LLazyVStack.h"
#include "gui/timeline/DottedTimelineRange.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineSection.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SliderRepaintScrollBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/Theme.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kairu {

namespace {

constexpr int connectorBottom = 40;
constexpr int cardTop = 8;
constexpr int cardBottom = 40;
constexpr int insideTop = 16;
constexpr int insideBottom = 32;
constexpr qreal spineX = 34;

// A day's card: the card look painted directly (a day may be thousands of points tall), the spine 34 in and
// the rows over it. A day can hold hundreds of sessions, so its rows are built a batch per turn of the event
// loop, top first, in the time the stack's work gives it; until the last batch the card keeps its estimated
// height, so the stack below it does not shrink and grow back while it fills. A hidden card (scrolled away,
// on its way out) builds nothing until it is shown again. Rows have fixed sizes: the card stacks them
// itself, so a batch places only its own rows where a layout would go over the whole day again.
class DayCard : public QWidget
{
public:
    using RowFactory = std::function<QWidget*(const SessionTaskStruct&)>;

    // `firstHeight`: how much of the card is built at once, the rest over turns.
    DayCard(QList<SessionTaskStruct> tasks, RowFactory makeRow, int estimatedHeight, TurnWork& work,
            qreal firstHeight)
        : m_tasks(std::move(tasks)), m_makeRow(std::move(makeRow)), m_estimatedHeight(estimatedHeight),
          m_work(work)
    {
        // A screenful of rows at once, so the card has rows wherever it is first painted on screen; more
        // would only delay the scroll that brought it near.
        QElapsedTimer turn;
        turn.start();
        addRows([this, &turn, &work, firstHeight] {
            return m_bottom < insideTop + firstHeight && turn.nsecsElapsed() < work.budgetNs();
        });
        if (!isComplete())
            buildRowsOnTurns();
    }

    bool isComplete() const { return m_next >= m_tasks.size(); }

    QSize sizeHint() const override
    {
        const int built = m_bottom + insideBottom;
        return QSize(m_width, isComplete() ? built : std::max(built, m_estimatedHeight));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_waiting) {
            m_waiting = false;
            buildRowsOnTurns();
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            for (QWidget* row : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                place(row, row->y());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCardBackground(painter, QRectF(rect()), this);
        painter.fillRect(QRectF(spineX, 0, 1, height()), ui::color(DSExtraLightGray(), this));
        paintCardBorder(painter, QRectF(rect()), this);
    }

private:
    // Centred, and no wider than the card, as a centring layout places a fixed-size widget.
    void place(QWidget* row, int y) const
    {
        const QSize hint = row->sizeHint();
        const int rowWidth = std::min(hint.width(), width());
        row->setGeometry((width() - rowWidth) / 2, y, rowWidth, hint.height());
    }

    void buildRowsOnTurns()
    {
        m_work.add(this, TurnWork::Kind::building, [this] { return buildRows(); });
    }

    // One turn's batch; whether rows remain for later turns.
    bool buildRows()
    {
        if (!isVisible()) {
            m_waiting = true;
            return false;
        }
        addRows([this] { return m_work.hasTime(); });
        return !isComplete();
    }

    // A batch as the day section builds them, cut short when the time is spent.
    void addRows(const std::function<bool()>& hasTime)
    {
        const qsizetype first = m_next;
        const qsizetype end = std::min(m_next + qsizetype(TimelineSection::rowsPerTurn), m_tasks.size());
        while (m_next < end && (m_next == first || hasTime())) {
            QWidget* row = m_makeRow(m_tasks[m_next++]);
            row->setParent(this);
            place(row, m_bottom);
            m_bottom += row->height();
            m_width = std::max(m_width, row->sizeHint().width());
            // A row added to a card on screen would show a turn later, after the card was measured without
            // it.
            if (isVisible())
                row->show();
        }
        if (isComplete()) {
            m_tasks.clear();
            m_tasks.squeeze();
            m_next = 0;
        }
        updateGeometry();
    }

    QList<SessionTaskStruct> m_tasks;
    RowFactory m_makeRow;
    int m_estimatedHeight;
    TurnWork& m_work;
    int m_bottom = insideTop; // under the last row built
    int m_width = 0;
    qsizetype m_next = 0;
    bool m_waiting = false; // for the card to be shown again
};

// The day's date, pinned while its day scrolls: 12 bold black on white, 8-point corners.
class DateHeader : public QWidget
{
public:
    explicit DateHeader(QString text) : m_text(std::move(text)) {}
    static ui::TextStyle style()
    {
        ui::TextStyle s;
        s.size = 12;
        s.weight = ui::FontWeight::bold;
        s.color = DSBlack();
        s.lineLimit = 1;
        return s;
    }
    QSize sizeHint() const override
    {
        const QSizeF text = ui::measureText(m_text, style());
        return QSize(int(std::ceil(text.width())) + 24, int(std::ceil(text.height())) + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        ui::fillRoundedRect(painter, QRectF(rect()), 8, DSWhite().resolved(dark));
        // Pinned, the header paints on every scroll step: laid out once per width.
        if (!m_layout || m_layoutWidth != width()) {
            m_layout.emplace(m_text, style(), width() - 24);
            m_layoutWidth = width();
        }
        m_layout->draw(painter, QPointF(12, 8), DSBlack().resolved(dark));
    }

private:
    QString m_text;
    std::optional<ui::TextLayout> m_layout;
    int m_layoutWidth = -1;
};

QWidget* withBottom(QWidget* content, int bottom, int top = 0)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, bottom);
    layout->setSpacing(0);
    layout->addWidget(content);
    return box;
}

} // namespace

GroupedByDateTimelineView::GroupedByDateTimelineView(const SessionTaskSelection& sessionTask,
                                                     std::optional<QDateTime> firstDate,
                                                     std::optional<QDateTime> lastDate, bool renderHeader,
                                                     bool withScrollView, AppState& appState,
                                                     const TimelineRowServices& services,
                                                     const QDateTime& now, QWidget* parent)
    : GroupedByDateTimelineView(groupedtimeline::groupSessions(sessionTask), std::move(firstDate),
                                std::move(lastDate), renderHeader, withScrollView, appState, services, now,
                                parent)
{
}

GroupedByDateTimelineView::GroupedByDateTimelineView(QHash<QString, QList<SessionTaskStruct>> grouped,
                                                     std::optional<QDateTime> firstDate,
                                                     std::optional<QDateTime> lastDate, bool renderHeader,
                                                     bool withScrollView, AppState& appState,
                                                     const TimelineRowServices& services,
                                                     const QDateTime& now, QWidget* parent)
    : QWidget(parent), m_data(std::move(grouped)),
      m_plan(groupedtimeline::plan(m_data, firstDate, lastDate, now)), m_renderHeader(renderHeader),
      m_appState(appState), m_services(services), m_stack(new LLazyVStack)
{
    // A day's rows repeat their names, categories and durations: laid out once for the whole list.
    if (!m_services.textCache)
        m_services.textCache = std::make_shared<ui::TextLayoutCache>();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(withScrollView ? horizontalPadding : 0, stackPadding,
                              withScrollView ? horizontalPadding : 0, stackPadding);
    inner->addWidget(m_stack);
    inner->addStretch();
    if (withScrollView) {
        m_scrollArea = new QScrollArea;
        // A year scrolled page by page moves the slider a pixel a step: only that much of the bar repaints.
        m_scrollArea->setVerticalScrollBar(new ui::SliderRepaintScrollBar(Qt::Vertical));
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scrollArea->setWidget(padded);
        layout->addWidget(m_scrollArea);
    } else {
        layout->addWidget(padded);
    }
    fillStack();
}

qreal GroupedByDateTimelineView::rowWidth() const
{
    if (!m_scrollArea)
        return std::numeric_limits<qreal>::infinity();
    return std::max(0, m_scrollArea->viewport()->width() - 2 * horizontalPadding);
}

void GroupedByDateTimelineView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scrollArea && rowWidth() != m_builtWidth) {
        m_builtWidth = rowWidth();
        m_stack->rebuild();
    }
}

qreal GroupedByDateTimelineView::estimateDayHeight(const TimelineDayPlan& day,
                                                   const QList<SessionTaskStruct>& sessions,
                                                   bool renderHeader)
{
    // A row is two text lines or its rail, whichever is taller, with its group's padding; notes add a line.
    constexpr qreal textLines = 30;
    constexpr qreal noteLine = 21;
    qreal height = cardTop + insideTop + insideBottom + cardBottom + (renderHeader ? 31 : 0);
    for (const SessionTaskStruct& task : sessions) {
        const qreal seconds = task.startDate.secsTo(task.endDate);
        const qreal rail = std::clamp(std::trunc(seconds / 60), 5.0, 240.0) + 5;
        height += 2 * RenderTimelineItem::verticalPadding +
                  std::max(rail, textLines + (task.notes.isEmpty() ? 0 : noteLine));
        for (const SessionMeta& pause : task.meta) {
            const qreal pauseRail =
                std::clamp(std::trunc(pause.startDate.secsTo(pause.endDate) / 60.0), 5.0, 240.0) + 5;
            height += 2 * RenderTimelineItem::pausePadding + std::max(pauseRail, textLines);
        }
    }
    const auto connector = [](const std::optional<DottedRangeShape>& shape) {
        if (!shape)
            return 0.0;
        const DottedTimelineRangeGeometry g =
            DottedTimelineRange::geometry(*shape, DottedTimelineRange::frameWidth);
        return g.height + connectorBottom;
    };
    return height + connector(day.leading) + connector(day.gap) + connector(day.trailing);
}

QWidget* GroupedByDateTimelineView::dayHeader(const TimelineDayPlan& day) const
{
    return new DateHeader(DateFormatter::toEEEEMMMMdyyyy().string(day.day));
}

QWidget* GroupedByDateTimelineView::dayBody(const TimelineDayPlan& day) const
{
    const qreal width = rowWidth();
    const QList<SessionTaskStruct> tasks = m_data.value(day.key);
    TimelineDayPlan cardOnly = day;
    cardOnly.leading = cardOnly.gap = cardOnly.trailing = std::nullopt;
    // The card alone: the estimate less its margins and the header above it.
    const qreal estimate = estimateDayHeight(cardOnly, tasks, false) - cardTop - cardBottom;
    AppState* state = &m_appState;
    const TimelineRowServices& services = m_services;
    auto makeRow = [width, state, &services](const SessionTaskStruct& task) -> QWidget* {
        auto* row = new RenderTimelineItem(task, width, false, services);
        row->setTapAction([state, task] {
            state->setSessionContextModel(SessionContextMenuModel{
                ComponentPosition::AnalyticsPage, task, UsageInstrumentation::Source::TimelineItem});
        });
        return row;
    };
    return withBottom(
        new DayCard(tasks, makeRow, int(std::ceil(estimate)), m_stack->work(), m_stack->visibleHeight()),
        cardBottom, cardTop);
}

void GroupedByDateTimelineView::fillStack()
{
    m_builtWidth = rowWidth();
    // A connector is a section of its own: a day's header is pinned over its card alone.
    const auto connector = [](const QString& key, const DottedRangeShape& shape) {
        return LLazyVStack::Section{
            key,
            {},
            [shape] { return withBottom(new DottedTimelineRange(shape), connectorBottom); },
            DottedTimelineRange::geometry(shape, DottedTimelineRange::frameWidth).height + connectorBottom};
    };
    QList<LLazyVStack::Section> sections;
    if (m_plan.emptyPeriod)
        sections.append(connector(QStringLiteral("empty"), *m_plan.emptyPeriod));
    for (const TimelineDayPlan& day : m_plan.days) {
        if (day.leading)
            sections.append(connector(day.key + QStringLiteral(" leading"), *day.leading));
        TimelineDayPlan cardOnly = day;
        cardOnly.leading = cardOnly.gap = cardOnly.trailing = std::nullopt;
        LLazyVStack::Section section{day.key,
                                     {},
                                     [this, day] { return dayBody(day); },
                                     estimateDayHeight(cardOnly, m_data.value(day.key), m_renderHeader)};
        if (m_renderHeader)
            section.header = [this, day] { return dayHeader(day); };
        sections.append(section);
        if (day.gap)
            sections.append(connector(day.key + QStringLiteral(" gap"), *day.gap));
        if (day.trailing)
            sections.append(connector(day.key + QStringLiteral(" trailing"), *day.trailing));
    }
    m_stack->setSections(sections);
}

} // namespace kairu
