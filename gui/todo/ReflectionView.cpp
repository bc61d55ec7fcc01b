#include "gui/todo/ReflectionView.h"

#include "app/design/Palette.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/design/Divider.h"
#include "gui/design/Header.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MainButton.h"
#include "gui/design/TextArea.h"
#include "gui/design/XButton.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "platform/time/Clock.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int columnWidth = 420;
constexpr int sidePadding = 32;
constexpr int closeInset = 24;

} // namespace

ReflectionView::ReflectionView(const ViewContext& context, ReflectionViewModel& model, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(model)
{
    setObjectName(QStringLiteral("ReflectionView"));
    const ViewServices& services = context.services();
    SessionMachineService& store = services.sessionMachine;

    // What the form starts from: the countdown's start, now as the end, the recorded pauses inside them.
    m_startDate = services.countdownTimer.startDate();
    m_endDate = context.clock().now();
    m_sessionTaskType = services.appState.userSelectedDefaultMood();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 72, 0, 0);
    auto* column = new QWidget(page);
    column->setMaximumWidth(columnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);
    columnLayout->addWidget(Header(QStringLiteral("$what_have_you_learned_in_this_session"),
                                   QStringLiteral("$lets_pause_and_reflect")));
    // Picking a mood changes only the form; it does not postpone the automatic submission.
    m_moodPicker =
        new MoodEmojiPicker(context.animator(), ui::Binding<SessionTaskType>::to(m_sessionTaskType), column);
    auto* moodRow = new QHBoxLayout;
    moodRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    moodRow->addWidget(m_moodPicker);
    columnLayout->addLayout(moodRow);
    m_notes = new TextArea(context.scheduler(),
                           {.placeholder = QStringLiteral("$write_your_learning"),
                            .text = {[&store] { return store.formReflectNotes(); },
                                     [&store](const QString& notes) {
                                         store.updateFreeActiveSession(
                                             {.name = std::nullopt, .project = std::nullopt, .notes = notes});
                                     }}},
                           column);
    m_notes->setMinimumHeight(180);
    m_notes->setMaximumHeight(240);
    auto* notesRow = new QHBoxLayout;
    notesRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    notesRow->addWidget(m_notes);
    columnLayout->addLayout(notesRow);
    pageLayout->addWidget(column, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    layout->addWidget(new Divider(this));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(sidePadding, 8, sidePadding, 16);
    footer->addWidget(new MainButton(
        context.animator(), services.appTheme,
        {.text = QStringLiteral("$submit_session"), .action = [this] { handleSubmit(); }}, this));
    layout->addLayout(footer);

    bindHiddenKey(this, services.appState, KSModifier::KSCommandEnter, KSDisableList{},
                  [this] { handleSubmit(); });

    if (!services.appState.autoBreakMode()) {
        m_close = new XButton(context.animator(),
                              {.radius = 32, .action = [&store] { store.transition(SessionState::session); }},
                              this);
        m_close->raise();
    }

    // The automatic submission, pushed back by every edit.
    m_model.setPauses(RenderPauses::pausesStrictlyInside(store.meta(), m_startDate, m_endDate));
    m_arming = m_model.arm([this] { handleSubmit(); });
    connect(&m_model, &ReflectionViewModel::pausesChanged, this, &ReflectionView::resetDeadline);
    connect(&store, &SessionMachineService::formReflectNotesChanged, this, [this] {
        resetDeadline();
        ui::scheduleSync(m_notes);
    });
    connect(&store, &SessionMachineObservable::activeSessionChanged, this, &ReflectionView::resetDeadline);
}

ReflectionView::~ReflectionView()
{
    // A surface shown meanwhile may have armed the model again; its countdown goes on.
    m_model.disarm(m_arming);
}

void ReflectionView::resetDeadline()
{
    m_model.resetDeadline();
}

void ReflectionView::handleSubmit()
{
    const ViewServices& services = m_context.services();
    SessionMachineService& store = services.sessionMachine;
    const QList<RenderPauses::PauseTuple> pauses = m_model.pauses();
    if (RenderPauses::hasPauseOutsideBound(pauses, m_startDate, m_endDate))
        return;
    store.setMeta(RenderPauses::convertTupleToMetaPauses(pauses));
    store.setEndDate(m_endDate);
    store.setSessionTaskType(m_sessionTaskType);
    services.countdownTimer.setStartDate(m_startDate);
    if (const std::optional<SessionEvent> event = store.formReflectSubmitEvent()) {
        store.event(*event);
        return;
    }
    if (services.sessionTimerService.startBreak())
        services.instr.track(UsageInstrumentation::EventName::TakeABreak,
                             {{QStringLiteral("source"), QStringLiteral("ReflectionViewSubmitButton")}});
}

void ReflectionView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

void ReflectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_close) {
        const QSize size = m_close->sizeHint();
        m_close->setGeometry(width() - closeInset - size.width(), closeInset, size.width(), size.height());
    }
}

} // namespace kairu
