/*
 * Builds a folding checklist section: a clickable header with ring, title, caret and rewards, and
 * a slot below it for the steps. A click runs toggle(), which flips m_isShown, sends the caret's
 * angle to its new target and gives the slot new content. Each step of the angle passes through
 * m_turn's callback to the caret, which asks the title row to repaint. buildStages() reads
 * m_isShown when it runs, so the flag has to change before the content does.
 */
#include "gui/growth/OnboardingSectionView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/growth/OnboardingProgress.h"
#include "gui/design/Animations.h"
#include "gui/design/ColorFill.h"
#include "gui/design/ExpandingSlot.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "gui/growth/OnboardingItemView.h"
#include "gui/main/ProgressViews.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// A 28-point circle with room for its 5-point stroke, which reaches 2.5 points past the circle's frame into
// the padding and the gap beside it.
constexpr int ringSide = 28 + 5;
// The 2.5 points cut down to whole points, because layout margins and spacing are integers.
constexpr int ringReach = 2;

ui::TextStyle sectionTextStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = size;
    style.color = color;
    return style;
}

// One promise: its pictograph and its title.
QWidget* rewardRow(const OnboardingBadge& reward)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The pictograph differs from the title in font family only; size and colour are the same.
    ui::TextStyle emojiStyle = sectionTextStyle(CONSTANT::FONT_SIZE::BASE, DSGray());
    emojiStyle.family = ui::EmojiFont::family();
    line->addWidget(new ui::Text(emoji(reward.variant), emojiStyle, row));
    line->addWidget(new ui::Text(reward.title, sectionTextStyle(CONSTANT::FONT_SIZE::BASE, DSGray()), row));
    line->addStretch(1);
    return row;
}

} // namespace

// Holds the caret's place in the layout and its current angle, but paints nothing itself. The
// title row calls paintOn() during its own painting.
class OnboardingSectionView::Caret : public QWidget
{
public:
    explicit Caret(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(caretSize.toSize());
        // The turned caret reaches past its frame; it draws over the title row's spare room.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTurn(double degrees)
    {
        m_degrees = degrees;
        // The repaint goes to the row, since it does the drawing, and geometry() is already in the
        // row's coordinates. At 90 degrees the 10-point side lies across the 5-point width and
        // reaches 2.5 points past each edge, before the stroke's thickness; the 4-point margin
        // covers that, so no traces of the last angle remain.
        if (QWidget* row = parentWidget())
            row->update(geometry().adjusted(-4, -4, 4, 4));
    }

    // Painted by the title row, which has the room the turn needs.
    void paintOn(QPainter& painter) const
    {
        // The appearance is looked up at each paint, so the colour follows a theme change with the
        // next repaint.
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        // QRectF keeps the half point: a frame 5 wide starting at 0 has its centre at 2.5, where
        // QRect would give 2 and shift the caret.
        strokeCaret(painter, QRectF(geometry()).center(), caretSize, m_degrees, DSGray().resolved(dark), 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    double m_degrees = 0;
};

namespace {

// The title row, which draws the caret so that a turned caret is not cut off by its narrow frame.
class TitleRow : public QWidget
{
public:
    using QWidget::QWidget;
    // Called on each paint of the row; while it is empty the row draws nothing of its own.
    std::function<void(QPainter&)> paintCaret;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (paintCaret)
            paintCaret(painter);
    }
};

} // namespace

// The initialisers follow the declaration order in the class: m_section must come before m_ring,
// which computes its share from it, as the parameter has been moved from by then. The ring gets a
// constant binding, so its share is fixed at construction. m_caret starts as null and m_turn's
// callback uses it unchecked, so the angle must not change until the caret has been made below.
OnboardingSectionView::OnboardingSectionView(ui::Animator& animator, OnboardingSection onboardingSection,
                                             bool isShown, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_section(std::move(onboardingSection)), m_isShown(isShown),
      m_header(new QWidget(this)),
      m_ring(new ProgressCircle(ui::Binding<float>::constant(onboardingProgress(m_section)), DSGreen())),
      m_caret(nullptr), m_stages(new ExpandingSlot(animator, this)),
      m_turn(animator, isShown ? 90.0 : 0.0, [this] { m_caret->setTurn(m_turn.value()); })
{
    // As wide as the card: the caret sits at its far edge.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headerLine = new QHBoxLayout(m_header);
    headerLine->setContentsMargins(padding - ringReach, padding, padding, padding);
    // Margin and spacing shrink by what the ring's widget takes beyond its 28-point circle, so the
    // texts stay where a plain circle would put them: 22 + 33 + 9 = 64, the same as 24 + 28 + 12.
    headerLine->setSpacing(headerSpacing - (ringSide - 28 - ringReach));
    m_ring->setParent(m_header);
    m_ring->setFixedSize(ringSide, ringSide);
    headerLine->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto* titleRow = new TitleRow(m_header);
    auto* titleLine = new QHBoxLayout(titleRow);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(
        new ui::Text(m_section.title, sectionTextStyle(CONSTANT::FONT_SIZE::XL, DSBlack()), titleRow), 0,
        Qt::AlignVCenter);
    titleLine->addStretch(1);
    m_caret = new Caret(titleRow);
    titleLine->addWidget(m_caret, 0, Qt::AlignVCenter);
    titleRow->paintCaret = [caret = m_caret](QPainter& painter) { caret->paintOn(painter); };
    // Hands the starting angle to the new caret, so a section made open shows it turned down from
    // the first paint.
    m_caret->setTurn(m_turn.value());
    texts->addWidget(titleRow);
    if (!m_section.rewards.isEmpty()) {
        auto* rewards = new QVBoxLayout;
        rewards->setContentsMargins(0, 0, 0, 0);
        for (const OnboardingBadge& reward : m_section.rewards)
            rewards->addWidget(rewardRow(reward));
        texts->addLayout(rewards);
    }
    headerLine->addLayout(texts, 1);
    // The whole header rectangle takes the click, the gaps between its parts too.
    tappable(m_header, [this] { toggle(); });
    column->addWidget(m_header);

    // The key names the state, and the builder is the same for both states.
    m_stages->setContent({m_isShown ? QStringLiteral("stages") : QStringLiteral("none"),
                          [this] { return buildStages(); },
                          {},
                          {}});
    column->addWidget(m_stages);
}

OnboardingSectionView::~OnboardingSectionView() = default;

// While closed, returns a widget with an empty layout and no margins, so it asks for no height.
// While open, whether a step is completed is looked up as the list is built, not kept in the
// section.
std::unique_ptr<QWidget> OnboardingSectionView::buildStages() const
{
    auto stages = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(stages.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_isShown)
        return stages;
    auto* divider = new ColorFill(DSHighlight(), stages.get());
    divider->setFixedHeight(1);
    column->addWidget(divider);
    auto* list = new QVBoxLayout;
    list->setContentsMargins(padding, padding, padding, padding);
    list->setSpacing(0);
    for (const OnboardingItem& stage : m_section.stages)
        list->addWidget(new OnboardingItemView(stage, isOnboardingStageCompleted(stage.id), stages.get()));
    column->addLayout(list);
    return stages;
}

void OnboardingSectionView::toggle()
{
    // Angle and content change in one animated step, so the caret turns while the block folds. The
    // flag flips first because both later lines depend on it: from closed, it becomes true, the
    // angle heads for 90 and the key becomes "stages".
    newWithAnimation(m_animator.settings(), quickSpring(), [this] {
        m_isShown = !m_isShown;
        m_turn.set(m_isShown ? 90.0 : 0.0);
        m_stages->setContent({m_isShown ? QStringLiteral("stages") : QStringLiteral("none"),
                              [this] { return buildStages(); },
                              {},
                              {}});
    });
}

QList<OnboardingItemView*> OnboardingSectionView::itemViews() const
{
    // Empty when the slot has no widget, and also when the closed state's empty widget is current.
    // The pointers belong to that widget and last only as long as it does.
    QWidget* current = m_stages->currentWidget();
    return current ? current->findChildren<OnboardingItemView*>() : QList<OnboardingItemView*>();
}

} // namespace kairu
