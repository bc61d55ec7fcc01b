/*
 * Draws the breathing exercise from the state held in BreatheManager. One widget paints a disc
 * whose visible part follows the pulse scale; a second keeps a row of text for each breath and
 * direction and shows the one that matches the manager's current values; a third lays both out
 * with the skip and cancel buttons and the session's intention. Nothing here keeps time for the
 * exercise: the manager's signals drive the disc and the rows, and both commands go to the session
 * timer service.
 */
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
#include "platform/ui/Animated.h"
#include "platform/ui/Layer.h"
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

// ObjectMode makes the coordinates fractions of the shape being filled, so one gradient serves
// discs of different sizes. For a 220-point circle it runs from (44, 176), white, up to (176, 44),
// a grey at 0.2 opacity. It is built on first use and shared from then on.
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

// Scales the reference dot to the given width, then by the pulse. At width 220 a pulse of 1 gives
// 20 and a pulse of 11 gives the full 220; at width 110 the same pulses give 10 and 110.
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
    // Only the clip window follows the pulse. The disc below is filled at full size each time, so
    // the gradient stays still while more or less of it shows.
    const qreal d = visibleDiameter(circle.width(), m_manager.pulseScale());
    QPainterPath window;
    window.addEllipse(circle.center(), d / 2, d / 2);
    painter.setClipPath(window);
    painter.setPen(Qt::NoPen);
    painter.setBrush(breathingPulseGradient());
    painter.drawEllipse(circle);
    if (m_isRed) {
        // Multiply keeps the red channel of what is already painted and takes out green and blue,
        // so the white part of the gradient turns red. The clip still holds, so the tint stays
        // inside the window.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.setBrush(Qt::red);
        painter.drawEllipse(circle);
    }
}

// One instruction in the stack. The texts are children of `widget`; `level` runs from 0 (hidden)
// to 1 (shown) and stays null when the view has no animator, which the other methods test to
// choose between fading and plain show and hide.
struct BreatheTextView::Row
{
    QWidget* widget = nullptr;
    ui::Text* instruction = nullptr;
    ui::Text* progress = nullptr;
    qint64 breath = 1;
    bool breatheIn = true;
    std::unique_ptr<ui::Animated<double>> level;
};

BreatheTextView::BreatheTextView(const BreatheManager& manager, BreatheTextVariant variant, QWidget* parent)
    : BreatheTextView(manager, nullptr, variant, parent)
{
}

BreatheTextView::BreatheTextView(const BreatheManager& manager, ui::Animator* animator,
                                 BreatheTextVariant variant, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_animator(animator), m_variant(variant)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&manager, &BreatheManager::isBreatheInChanged, this, &BreatheTextView::follow);
    connect(&manager, &BreatheManager::breatheCountChanged, this, &BreatheTextView::follow);
    connect(&manager, &BreatheManager::totalBreatheCountChanged, this, &BreatheTextView::follow);
    follow();
}

// Defined here because Row is only complete in this file, and destroying the vector of
// unique_ptr<Row> needs the complete type.
BreatheTextView::~BreatheTextView() = default;

QString BreatheTextView::progressText(qint64 breath, qint64 totalBreaths)
{
    if (totalBreaths < 2)
        return {};
    return QString::number(breath) + QLatin1Char('/') + QString::number(totalBreaths);
}

void BreatheTextView::rebuildRows()
{
    m_rows.clear();
    const bool mini = m_variant == BreatheTextVariant::miniPlayer;
    const ui::TextStyle instructionStyle =
        mini ? whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold)
             : whiteText(CONSTANT::FONT_SIZE::XXXL, ui::FontWeight::regular);
    const ui::TextStyle progressStyle = mini ? whiteText(CONSTANT::FONT_SIZE::XXS, ui::FontWeight::regular)
                                             : whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold);
    const qint64 total = m_manager.totalBreatheCount();
    // The breath counter reaches one past the total on the exercise's last second.
    for (qint64 breath = 1; breath <= total + 1; ++breath) {
        // Both directions of a breath sit next to each other, so a total of 3 gives (3 + 1) × 2 =
        // 8 rows, and the breathe-out row of breath 2 is at index 3.
        for (const bool breatheIn : {true, false}) {
            auto row = std::make_unique<Row>();
            row->breath = breath;
            row->breatheIn = breatheIn;
            row->widget = new QWidget(this);
            row->instruction = new ui::Text(
                localizedString(breatheIn ? QStringLiteral("$breathe_in") : QStringLiteral("$breathe_out")),
                instructionStyle, row->widget);
            const QString progress = progressText(breath, total);
            row->progress = new ui::Text(progress, progressStyle, row->widget);
            row->progress->setVisible(!progress.isEmpty());
            auto* line = new QHBoxLayout(row->widget);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(mini ? 4 : 8);
            if (!mini)
                line->addStretch();
            line->addWidget(row->instruction, 0, mini ? Qt::AlignTop : Qt::AlignVCenter);
            line->addWidget(row->progress, 0, mini ? Qt::AlignTop : Qt::AlignVCenter);
            line->addStretch();
            // The callback keeps a plain pointer to the row. It stays valid when the vector grows,
            // because the rows live on the heap and only their unique_ptrs move.
            Row* raw = row.get();
            const auto changed = [this, raw] { placeRow(*raw); };
            row->level =
                m_animator ? std::make_unique<ui::Animated<double>>(*m_animator, 0.0, changed) : nullptr;
            row->widget->setGeometry(rowRect());
            row->widget->show();
            placeRow(*row);
            m_rows.push_back(std::move(row));
        }
    }
    m_rowsFor = total;
    updateGeometry();
}

void BreatheTextView::follow()
{
    // New rows start in their final places: only a change of breath or direction moves them.
    const bool fresh = m_rowsFor != m_manager.totalBreatheCount();
    if (fresh)
        rebuildRows();
    for (const std::unique_ptr<Row>& row : m_rows) {
        // A row is shown only when both its breath and its direction match, so at most one row has
        // target 1. Going from breathe in to breathe out of breath 1 sets row 0 to 0 and row 1 to
        // 1, and both move at the same time.
        const bool shown =
            row->breatheIn == m_manager.isBreatheIn() && row->breath == m_manager.breatheCount();
        const double target = shown ? 1 : 0;
        if (!row->level) {
            row->widget->setVisible(shown);
            continue;
        }
        row->level->set(target, fresh ? std::nullopt : std::optional(ui::Anim::easeInOut(fadeSeconds)));
    }
}

void BreatheTextView::placeRow(Row& row)
{
    if (!row.level)
        return;
    const double level = row.level->value();
    ui::Layer* layer = ui::layer(row.widget);
    layer->setOpacity(level);
    // A breathe-in row waits below its place, a breathe-out row above it.
    const qreal away = (1 - level) * slideDistance;
    // At level 0.25 the row is 12 points away: +12, below its place, for breathe in and -12, above
    // it, for breathe out.
    layer->setOffset(QPointF(0, row.breatheIn ? away : -away));
}

ui::Text* BreatheTextView::instruction() const
{
    for (const std::unique_ptr<Row>& row : m_rows) {
        if (row->breatheIn == m_manager.isBreatheIn() && row->breath == m_manager.breatheCount())
            return row->instruction;
    }
    // Falls back to the first row when the manager's values match none, and to null when there are
    // no rows.
    return m_rows.empty() ? nullptr : m_rows.front()->instruction;
}

ui::Text* BreatheTextView::progress() const
{
    for (const std::unique_ptr<Row>& row : m_rows) {
        if (row->breatheIn == m_manager.isBreatheIn() && row->breath == m_manager.breatheCount())
            return row->progress;
    }
    return m_rows.empty() ? nullptr : m_rows.front()->progress;
}

QList<double> BreatheTextView::rowLevels() const
{
    QList<double> levels;
    // Without an animator the level is read from isVisible(), which is also false while a parent
    // is hidden, so rows of a view not yet on screen all read 0.
    for (const std::unique_ptr<Row>& row : m_rows)
        levels << (row->level ? row->level->value() : (row->widget->isVisible() ? 1.0 : 0.0));
    return levels;
}

QList<QWidget*> BreatheTextView::rows() const
{
    QList<QWidget*> widgets;
    for (const std::unique_ptr<Row>& row : m_rows)
        widgets << row->widget;
    return widgets;
}

// Takes the largest width and height over all rows, so the size does not jump as they change
// places; with an animator 32 points are added for the slides.
QSize BreatheTextView::sizeHint() const
{
    QSize size;
    for (const std::unique_ptr<Row>& row : m_rows)
        size = size.expandedTo(row->widget->sizeHint());
    return size + QSize(0, 2 * room());
}

int BreatheTextView::room() const
{
    // Rows that slide in and out need room above and below; rows that switch at once do not.
    return m_animator ? int(slideDistance) : 0;
}

QRect BreatheTextView::rowRect() const
{
    return rect().adjusted(0, room(), 0, -room());
}

// The rows overlap in one rectangle and are in no layout of this view, so they have to be placed
// by hand after each resize.
void BreatheTextView::resizeEvent(QResizeEvent*)
{
    for (const std::unique_ptr<Row>& row : m_rows)
        row->widget->setGeometry(rowRect());
}

BreatheView::BreatheView(const ViewContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    const ViewServices& services = context.services();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_text = new BreatheTextView(services.breatheManager, &context.animator(),
                                 BreatheTextView::BreatheTextVariant::regular, this);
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
    buttonColumn->addWidget(new DSButton(context.animator(), services.appTheme, skipProps, buttons), 0,
                            Qt::AlignHCenter);
    buttonColumn->addWidget(
        new WhiteSecondaryButton(
            context.animator(), services.appTheme,
            {.text = QStringLiteral("$cancel_session"), .action = [this] { cancel(); }, .extended = true},
            buttons),
        0, Qt::AlignHCenter);
    column->addWidget(buttons);

    ui::TextStyle intentionStyle = whiteText(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::regular);
    intentionStyle.color = ui::NamedColor::fixed(Qt::white).withOpacity(0.7);
    intentionStyle.lineSpacing = 2;
    intentionStyle.alignment = ui::TextAlignment::center;
    m_intention = new ui::Text(QString(), intentionStyle, this);
    column->addWidget(m_intention);

    // Both keys are off while a text input has the focus or an overlay is open, so Return or
    // Escape meant for those does not end the breathing.
    const KSDisableList disableWhen{KSDisableVariant::inputIsFocused(),
                                    KSDisableVariant::overlayViewIsShown()};
    bindHiddenKey(this, services.appState, KSModifier::KSEscape, disableWhen, [this] { cancel(); });
    bindHiddenKey(this, services.appState, KSModifier::KSEnter, disableWhen, [this] { skip(); });

    connect(&services.sessionMachine, &SessionMachineObservable::activeSessionChanged, this,
            &BreatheView::followIntention);
    // The signal reports only later changes, so the text is filled in once here.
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
