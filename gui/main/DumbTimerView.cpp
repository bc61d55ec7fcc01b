/*
 * Turns drags on the idle dial into changes of the idle model and draws the face from that model.
 * A drag never touches the face directly: it writes to the model, whose change signals run the
 * refresh that hands a new face to the timer view. The pie's size passes through an animated value
 * on the way, which calls the same refresh.
 */
#include "gui/main/DumbTimerView.h"

#include "app/main/IdleViewModel.h"
#include "app/main/TimerDial.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Animations.h"
#include "gui/main/TimerView.h"

#include <QVBoxLayout>
#include <cmath>

namespace kairu {

DumbTimerView::DumbTimerView(const AppTheme& theme, const AppState& appState, IdleViewModel& model,
                             ui::Animator& animator, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_appState(appState), m_model(model), m_callbacks(std::move(callbacks)),
      m_timerView(new TimerView(theme, {}, this)),
      m_pie(animator, dial::idleFace(model.revolution(), model.progress()).pieProgress(),
            [this] { refresh(false); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_timerView, 0, Qt::AlignHCenter);
    m_timerView->setGesture({.onChanged = [this](const QPointF& location) { dragChanged(location); },
                             .onEnded = [this](const QPointF&) { dragEnded(); }});
    // The flag is read when the signal arrives, not here, so only a change made while the end of a
    // drag is being written asks the pie to spring.
    connect(&model, &IdleViewModel::revolutionChanged, this, [this] { refresh(m_settling); });
    connect(&model, &IdleViewModel::progressChanged, this, [this] { refresh(m_settling); });
    refresh(false);
}

dial::DialState DumbTimerView::dialState() const
{
    return {m_model.revolution(), m_model.progress(), m_model.rotateTo()};
}

void DumbTimerView::refresh(bool settle)
{
    dial::DialFace face = dial::idleFace(m_model.revolution(), m_model.progress());
    // The hand always jumps; only the pie may move to its new size.
    m_pie.set(face.pieProgress(),
              settle && !m_appState.disableAnimation() ? std::optional(quickSpring()) : std::nullopt);
    // During a spring this is the size reached so far, while the rest of the face already holds
    // the model's values.
    face.baseProgress = m_pie.value();
    m_timerView->setFace(face);
}

void DumbTimerView::dragChanged(const QPointF& location)
{
    const dial::DialState before = dialState();
    // The gesture reports positions in the face's own widget.
    const double bearing = dial::pointerBearing(location, m_timerView->faceCentre());
    // Each field below is compared with the snapshot taken before the first write. The turns need
    // the sign bit as well, because 0.0 == -0.0 holds and a switch between the two would otherwise
    // be missed.
    const dial::DragChange change =
        dial::dragChanged(before, bearing, m_appState.snapTimerMinuteOnDragChange());
    // Observers hear of each assignment, so a move inside one quadrant writes the fraction alone.
    if (change.state.revolution != before.revolution ||
        std::signbit(change.state.revolution) != std::signbit(before.revolution))
        m_model.setRevolution(change.state.revolution);
    if (change.state.rotateTo != before.rotateTo)
        m_model.setRotateTo(change.state.rotateTo);
    if (change.state.progress != before.progress)
        m_model.setProgress(change.state.progress);
    if (m_callbacks.onDragChange)
        m_callbacks.onDragChange(change.seconds, change.type);
}

void DumbTimerView::dragEnded()
{
    const dial::DragEnd end = dial::dragEnded(dialState(), m_appState.snapTimerMinuteOnDragChange());
    // Raised around this one write: the refresh runs inside the setter, through the model's
    // signal, and must find the flag set.
    m_settling = true;
    m_model.setProgress(end.progress);
    m_settling = false;
    if (m_callbacks.onDragEnd)
        m_callbacks.onDragEnd(end.seconds, end.type);
}

} // namespace kairu
