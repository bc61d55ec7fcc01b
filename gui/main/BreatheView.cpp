#include "gui/main/BreatheView.h"

#include "app/automation/types/ScaleFactor.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/BreatheManager.h"
#include "app/model/Localization.h"
#include "gui/design/DSButton.h"
#include "gui/design/WhiteSecondaryButton.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int pulseSize = 220;
constexpr int pulseBottomPadding = 40;
constexpr int buttonSpacing = 4;
constexpr int buttonPadding = 20;

const QLinearGradient& breathingPulseGradient()
{
    static const QLinearGradient gradient = [] {
        QLinearGradient g(QPointF(0.2, 0.8), QPointF(0.8, 0.2));
        g.setCoordinateMode(QGradient::ObjectMode);
        QColor grey = QColor::fromHsvF(0, 0.06f, 0.83f);
        grey.setAlphaF(0.2f);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, grey);
        return g;
    }();
    return gradient;
}

ui::TextStyle whiteText(qreal size, ui::FontWeight weight)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = ui::NamedColor::fixed(Qt::white);
    return style;
}

} // namespace

BreathingPulseView::BreathingPulseView(const BreatheManager& manager, bool isRed, QSize size, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_isRed(isRed)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
    // The manager announces only changed values, so an equal pulse never repaints.
    connect(&manager, &BreatheManager::pulseScaleChanged, this, qOverload<>(&QWidget::update));
}

qreal BreathingPulseView::visibleDiameter(qreal width, double pulseScale)
{
    return width / referenceWidth * referenceDot * pulseScale;
}

void BreathingPulseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(rect());
    const qreal scaled = SCALE_FACTOR;
    painter.translate(circle.center());
    painter.scale(scaled, scaled);
    painter.translate(-circle.center());
    const qreal d = visibleDiameter(circle.width(), m_manager.pulseScale());
    QPainterPath window;
    window.addEllipse(circle.center(), d / 2, d / 2);
    painter.setClipPath(window);
    painter.setPen(Qt::NoPen);
    painter.setBrush(breathingPulseGradient());
    painter.drawEllipse(circle);
    if (m_isRed) {
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.setBrush(Qt::red);
        painter.drawEllipse(circle);
    }
}

BreatheTextView::BreatheTextView(const BreatheManager& manager, BreatheTextVariant variant, QWidget* parent)
    : QWidget(parent), m_manager(manager)
{
    const bool mini = variant == BreatheTextVariant::miniPlayer;
    ui::TextStyle instructionStyle = mini ? whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold)
                                          : whiteText(CONSTANT::FONT_SIZE::XXXL, ui::FontWeight::regular);
    ui::TextStyle progressStyle = mini ? whiteText(CONSTANT::FONT_SIZE::XXS, ui::FontWeight::regular)
                                       : whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold);
    m_instruction = new ui::Text(QString(), instructionStyle, this);
    m_progress = new ui::Text(QString(), progressStyle, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(mini ? 4 : 8);
    if (!mini)
        row->addStretch();
    row->addWidget(m_instruction, 0, mini ? Qt::AlignTop : Qt::AlignVCenter);
    row->addWidget(m_progress, 0, mini ? Qt::AlignTop : Qt::AlignVCenter);
    row->addStretch();
    connect(&manager, &BreatheManager::isBreatheInChanged, this, &BreatheTextView::follow);
    connect(&manager, &BreatheManager::breatheCountChanged, this, &BreatheTextView::follow);
    connect(&manager, &BreatheManager::totalBreatheCountChanged, this, &BreatheTextView::follow);
    follow();
}

QString BreatheTextView::progressText(qint64 breath, qint64 totalBreaths)
{
    if (totalBreaths < 2)
        return {};
    return QString::number(breath) + QLatin1Char('/') + QString::number(totalBreaths);
}

void BreatheTextView::follow()
{
    m_instruction->setText(m_manager.isBreatheIn() ? QStringLiteral("$breathe_in")
                                                   : QStringLiteral("$breathe_out"));
    const QString progress = progressText(m_manager.breatheCount(), m_manager.totalBreatheCount());
    m_progress->setText(progress);
    m_progress->setVisible(!progress.isEmpty());
}

BreatheView::BreatheView(const ViewContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    const ViewServices& services = context.services();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_text = new BreatheTextView(services.breatheManager, BreatheTextView::BreatheTextVariant::regular, this);
    column->addWidget(m_text);
    column->addStretch();
    m_pulse = new BreathingPulseView(services.breatheManager, false, QSize(pulseSize, pulseSize), this);
    column->addWidget(m_pulse, 0, Qt::AlignHCenter);
    column->addSpacing(pulseBottomPadding);
    column->addStretch();

    auto* buttons = new QWidget(this);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, buttonPadding, 0, buttonPadding);
    buttonColumn->setSpacing(buttonSpacing);
    DSButton::Props skipProps;
    skipProps.text = QStringLiteral("$skip_breathe");
    skipProps.extended = true;
    skipProps.customBackground = ui::NamedColor::fixed(Qt::black).withOpacity(0.2);
    skipProps.textColor = ui::NamedColor::fixed(Qt::white).withOpacity(0.8);
    skipProps.action = [this] { skip(); };
    buttonColumn->addWidget(new DSButton(context.animator(), services.appTheme, skipProps, buttons));
    buttonColumn->addWidget(new WhiteSecondaryButton(
        context.animator(), services.appTheme,
        {.text = QStringLiteral("$cancel_session"), .action = [this] { cancel(); }, .extended = true},
        buttons));
    column->addWidget(buttons);

    ui::TextStyle intentionStyle = whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::regular);
    intentionStyle.color = ui::NamedColor::fixed(Qt::white).withOpacity(0.7);
    intentionStyle.lineSpacing = 2;
    intentionStyle.alignment = ui::TextAlignment::center;
    m_intention = new ui::Text(QString(), intentionStyle, this);
    column->addWidget(m_intention);

    const KSDisableList disableWhen{KSDisableVariant::inputIsFocused(),
                                    KSDisableVariant::overlayViewIsShown()};
    bindHiddenKey(this, services.appState, KSModifier::KSEscape, disableWhen, [this] { cancel(); });
    bindHiddenKey(this, services.appState, KSModifier::KSEnter, disableWhen, [this] { skip(); });

    connect(&services.sessionMachine, &SessionMachineObservable::activeSessionChanged, this,
            &BreatheView::followIntention);
    followIntention();
}

void BreatheView::skip()
{
    // A refusal changes nothing on screen.
    (void)m_context.services().sessionTimerService.skipBreathe();
}

void BreatheView::cancel()
{
    (void)m_context.services().sessionTimerService.abandonSession();
}

void BreatheView::followIntention()
{
    const QString task = m_context.services().sessionMachine.mainTask();
    m_intention->setText(localized(QStringLiteral("$prepare_for_working: %@"), task));
    // An empty intention keeps its place, unseen.
    QSizePolicy policy = m_intention->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_intention->setSizePolicy(policy);
    m_intention->setVisible(!task.isEmpty());
}

} // namespace kairu
