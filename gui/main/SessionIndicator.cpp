/*
 * Counts a day's session records and shows them as a row of dots toward the daily target. The
 * container holds a provider for the current day and, on any change of records, session state,
 * target or accent colour, works out the whole row again and passes it to the indicator, which
 * only draws. A timer restarts the watch for the next day.
 */
#include "gui/main/SessionIndicator.h"

#include "app/analytics/SessionTaskFetchRequestProvider.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr double workingOpacity = 0.4;
constexpr double doneShadowRadius = 4;
// Room for the recorded dots' glow around the row.
constexpr qreal shadowOutset = 8;

// Scales the alpha the colour already has instead of replacing it: 0.5 faded by 0.5 becomes 0.25.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

// With a target of 4 and 2 recorded, a running session gives done, done, working, base. With 4
// recorded the loop ends before the fifth place, so no working dot appears.
QList<IndicatorType> indicatorTypes(qint64 target, qint64 totalSession, SessionState state)
{
    QList<IndicatorType> types;
    const bool running = sessionPossibleStates().contains(state);
    for (qint64 index = 1; index <= target; ++index) {
        if (index <= totalSession)
            types << IndicatorType::done;
        else if (index == totalSession + 1 && running)
            types << IndicatorType::working;
        else
            types << IndicatorType::base;
    }
    return types;
}

qint64 countedSessions(const QList<SessionTaskStruct>& records)
{
    return std::count_if(records.cbegin(), records.cend(), [](const SessionTaskStruct& record) {
        return record.type != SessionTaskType::rest;
    });
}

// Each dot is filled twice, first with a flat colour and then with a top-to-bottom gradient.
// Saving and restoring the painter keeps one dot's opacity and brush from reaching the next.
void paintIndicator(QPainter& painter, const QRectF& dot, IndicatorType type, const QColor& color, bool dark)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QLinearGradient overlay(dot.topLeft(), dot.bottomLeft());
    if (type == IndicatorType::base) {
        const QColor lightGray = DSLightGray().resolved(dark);
        painter.setBrush(lightGray);
        overlay.setColorAt(0, faded(lightGray, 0.99));
        overlay.setColorAt(1, lightGray);
    } else {
        // The opacity covers both passes, so a working dot is dimmed as a whole, sheen included.
        painter.setOpacity(type == IndicatorType::working ? workingOpacity : 1);
        painter.setBrush(color);
        overlay.setColorAt(0, faded(Qt::white, 0.3));
        overlay.setColorAt(1, faded(Qt::white, 0.1));
    }
    painter.drawEllipse(dot);
    painter.setBrush(overlay);
    painter.drawEllipse(dot);
    painter.restore();
}

SessionIndicator::SessionIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The widget is just as large as its dots and its own painting is clipped to that, so the glow
    // is drawn in an underlay reaching past the edges.
    ui::layer(this)->setUnderlay({QMarginsF(shadowOutset, shadowOutset, shadowOutset, shadowOutset),
                                  [this](QPainter& painter) { paintShadows(painter); }});
}

void SessionIndicator::setRow(const QList<IndicatorType>& types, const ui::NamedColor& color)
{
    if (types == m_types && color == m_color)
        return;
    // The size hint depends on the number of dots alone, so the layout is troubled only when that
    // changes.
    const bool resized = types.size() != m_types.size();
    m_types = types;
    m_color = color;
    if (resized)
        updateGeometry();
    update();
}

QRectF SessionIndicator::dotRect(int index) const
{
    // Dots are centred in the height but start at the left edge: dot 2 begins at x 24.
    const qreal top = (height() - dotSide) / 2;
    return {index * (dotSide + spacing), top, dotSide, dotSide};
}

QSize SessionIndicator::sizeHint() const
{
    const qsizetype count = m_types.size();
    // Five dots take 5 * 8 + 4 * 4 = 56. Without the check an empty row would come out as -4.
    const qreal width = count > 0 ? count * dotSide + (count - 1) * spacing : 0;
    return {int(std::ceil(width)), int(dotSide)};
}

void SessionIndicator::paintShadows(QPainter& painter) const
{
    const QColor color = m_color.resolved(ui::Theme::appearanceOf(this) == ui::Appearance::dark);
    for (int index = 0; index < m_types.size(); ++index) {
        if (m_types[index] == IndicatorType::done)
            ui::drawShadow(painter, dotRect(index), dotSide / 2, {faded(color, 0.5), doneShadowRadius, {}});
    }
}

void SessionIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    const QColor color = m_color.resolved(dark);
    for (int index = 0; index < m_types.size(); ++index)
        paintIndicator(painter, dotRect(index), m_types[index], color, dark);
}

SessionIndicatorContainer::SessionIndicatorContainer(Context& context, const Clock& clock,
                                                     Scheduler& scheduler, SessionMachineService& machine,
                                                     const AppTheme& theme, QWidget* parent)
    : QWidget(parent), m_context(context), m_clock(clock), m_scheduler(scheduler), m_machine(machine),
      m_theme(theme), m_indicator(new SessionIndicator(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    connect(&machine, &SessionMachineObservable::stateChanged, this, &SessionIndicatorContainer::refresh);
    connect(&machine, &SessionMachineService::dailyStreakTargetChanged, this,
            &SessionIndicatorContainer::refresh);
    connect(&theme, &AppTheme::activeColorChanged, this, &SessionIndicatorContainer::refresh);
    // Comes last because it creates the provider that refresh() reads through totalSession().
    watchDay();
}

// Defined here because the header only forward-declares the provider, and deleting it through the
// unique_ptr needs the full type.
SessionIndicatorContainer::~SessionIndicatorContainer() = default;

qint64 SessionIndicatorContainer::totalSession() const
{
    return countedSessions(m_provider->sessions());
}

// Runs at construction and then from its own timer, each time replacing the provider with one for
// the day that now holds.
void SessionIndicatorContainer::watchDay()
{
    const QDateTime start = startOfDay(m_clock);
    // Adding a calendar day, not 24 hours, keeps the end right on days when the clocks change.
    QDateTime end = start.addDays(1);
    if (!end.isValid())
        end = start;
    // The old provider is destroyed by this assignment and its connection goes with it, so the
    // past day can no longer cause a refresh.
    m_provider = std::make_unique<SessionTaskFetchRequestProvider>(m_context, m_clock, start, end);
    connect(m_provider.get(), &SessionTaskFetchRequestProvider::sessionsChanged, this,
            &SessionIndicatorContainer::refresh);
    // The new window may hold a different count, so the row is worked out now and does not wait
    // for a change.
    refresh();
    // A new day starts a new count; a day whose end cannot be formed is looked at again in an hour.
    const qint64 wait = end > start ? std::max<qint64>(m_clock.now().msecsTo(end), 0) + 1 : 3'600'000;
    // The extra millisecond aims past the boundary, so that the next call finds the new date: from
    // 23:59:59.000 the wait is 1001 ms. If the end has already passed, it is 1 ms.
    m_nextDay = m_scheduler.after(std::chrono::milliseconds(wait), [this] { watchDay(); });
}

void SessionIndicatorContainer::refresh()
{
    // The row is rebuilt from its sources at every signal; setRow() drops an equal one, so
    // needless calls cost no repaint.
    m_indicator->setRow(indicatorTypes(m_machine.dailyStreakTarget(), totalSession(), m_machine.state()),
                        m_theme.activeColor());
}

} // namespace kairu
