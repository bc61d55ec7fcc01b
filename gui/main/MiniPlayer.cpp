/*
 * Keeps the strip in step with the mini player model. A change of the model runs refresh(), which
 * updates the progress, clock, blur, menu and blinking frame directly, then goes on to the
 * background, window button and side blocks only if the derived facts differ from the last ones.
 * Those parts are given a key and a builder, and a new key is what replaces the widget. The
 * builders read m_facts, so refresh() stores the new facts before it calls any of the follow
 * methods. The width is an input too: crossing the double-pane width triggers a refresh.
 */
#include "gui/main/MiniPlayer.h"

#include "app/design/Constant.h"
#include "app/main/BreatheManager.h"
#include "app/main/MiniPlayerViewModel.h"
#include "gui/design/Animations.h"
#include "gui/design/CircularButton.h"
#include "gui/design/ColorFill.h"
#include "gui/main/BreatheView.h"
#include "gui/main/MiniPlayerBlocks.h"
#include "gui/main/MiniPlayerMenu.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/ProgressBar.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int rowSpacing = 8;
constexpr int leftSpacing = 2;
constexpr int windowButtonSize = 28;
constexpr int pulseSize = 40;
constexpr int pulsePadding = 8;
constexpr double blockFadeIn = 0.5;
constexpr double blockFadeOut = 0.2;
constexpr double breathingFadeOut = 0.3;

// Joins the light and the dark variant, each with its alpha, so a colour that differs in only one
// appearance still gives another key.
QString colourKey(const ui::NamedColor& color)
{
    return color.light.name(QColor::HexArgb) + color.dark.name(QColor::HexArgb);
}

// What a row of buttons looks like, so a slot rebuilds only when it changes.
QString facesKey(const QList<MiniPlayerButtonFace>& faces, const MiniPlayerFacts& facts)
{
    // Both tints come first, then the icons in order: faces with the icons a and b end the key in
    // |a|b. A change of tint therefore rebuilds the row even when its icons stay the same.
    QString key =
        colourKey(miniPlayerPrimaryIconColor(facts)) + colourKey(miniPlayerSecondaryIconColor(facts));
    for (const MiniPlayerButtonFace& face : faces)
        key += u'|' + face.icon;
    return key;
}

QHBoxLayout* bareRow(QWidget* widget, int spacing)
{
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

BlinkingFrame::BlinkingFrame(QWidget* parent) : QWidget(parent)
{
    // The frame covers the whole strip and lies on top, so without this it would take the clicks
    // meant for the buttons under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide keeps the frame from appearing together with the strip; from then on
    // follow() decides.
    hide();
}

void BlinkingFrame::follow(bool shown, const ui::NamedColor& color, double opacity)
{
    if (shown != isVisible())
        setVisible(shown);
    // The model changes far more often than the frame's look, so equal values end here without a
    // repaint.
    if (color == m_color && opacity == m_opacity)
        return;
    // Stored even while hidden, so the frame has the current colour when it is next shown.
    m_color = color;
    m_opacity = opacity;
    if (shown)
        update();
}

void BlinkingFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(m_color.withOpacity(m_opacity), this));
}

// The blur callback uses m_bar, which is created only further down, so m_blur must not be set
// before the bar exists. The first set comes from refresh() at the end of the constructor.
MiniPlayer::MiniPlayer(const ViewContext& context, bool floating, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(context.services().miniPlayerViewModel),
      m_floating(floating),
      m_blur(context.animator(), 0, [this] { ui::layer(m_bar)->setBlurRadius(m_blur.value()); })
{
    setObjectName(QStringLiteral("MiniPlayer"));
    setFixedHeight(HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const ui::AnimationSettings& settings = context.animator().settings();
    newAnimation(m_blur, settings, quickSpring());
    // Needed before the first refresh(), because the progress bar's colour and the row's trailing
    // padding are taken from the facts while the children are built.
    m_facts = miniPlayerFacts(m_model, m_doublePaneMode);

    // Siblings created later are stacked higher, so the order of creation matters: the background
    // at the bottom, then the bar, the menu and the blinking frame.
    m_background = new ui::TransitionSlot(context.animator(), this);
    m_background->setTransition(BackgroundTransitionModifier(settings));

    m_bar = new QWidget(this);
    auto* column = new QVBoxLayout(m_bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_progressBar = new ProgressBar(miniPlayerProgressBarColor(m_facts), 0, barHeight, 0, m_bar);
    column->addWidget(m_progressBar);
    m_row = new QWidget(m_bar);
    m_row->setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(leadingPadding, 0, miniPlayerTrailingPadding(m_facts.state), 0);
    row->setSpacing(rowSpacing);
    m_left = new QWidget(m_row);
    bareRow(m_left, leftSpacing);
    m_leftSlot = new ui::TransitionSlot(context.animator(), m_left);
    // The modifier is made inside the closure so that it reads m_leftRemoval when the slot asks
    // for a transition. Made once here, it would keep the initial 0.2 and the breathing block
    // could not fade out more slowly.
    m_leftSlot->setTransition(
        [this, &settings] { return FadeTransitionModifier(settings, blockFadeIn, m_leftRemoval)(); });
    m_left->layout()->addWidget(m_leftSlot);
    row->addWidget(m_left, 0, Qt::AlignVCenter);
    row->addStretch();
    m_rightSlot = new ui::TransitionSlot(context.animator(), m_row);
    m_rightSlot->setTransition(FadeTransitionModifier(settings, blockFadeIn, blockFadeOut));
    row->addWidget(m_rightSlot, 0, Qt::AlignVCenter);
    column->addWidget(m_row);

    m_menu = new MiniPlayerMenu(context.animator(), m_model, this);
    m_frame = new BlinkingFrame(this);

    connect(&m_model, &MiniPlayerViewModel::changed, this, &MiniPlayer::refresh);
    // The notes button's active flag is a binding onto the model's popover, so the button has to
    // read it again when the popover changes. The pointer is null while no notes button exists.
    connect(&m_model, &MiniPlayerViewModel::activePopoverChanged, this, [this] {
        if (m_notesButton)
            ui::scheduleSync(m_notesButton);
    });
    // Comes last, since it touches all the children made above and fills the slots for the first
    // time.
    refresh();
}

// The child widgets are deleted in QWidget's destructor, after this class's own members are gone,
// so a refresh() called from there would use destroyed state.
MiniPlayer::~MiniPlayer()
{
    // The blocks going with the strip may still tell the model things; the strip no longer listens.
    disconnect(&m_model, nullptr, this, nullptr);
}

// Runs on each model change and when the pane mode flips. The first half costs little and always
// runs; the second may replace widgets and is skipped while the facts are unchanged, as with a
// mere tick of the clock.
void MiniPlayer::refresh()
{
    const MiniPlayerFacts facts = miniPlayerFacts(m_model, m_doublePaneMode);
    // The constructor has already stored the facts, so a comparison alone would find no difference
    // on the first pass and leave the slots empty; m_built forces that pass through.
    const bool structural = !m_built || facts != m_facts;
    m_facts = facts;
    m_built = true;

    m_progressBar->setColor(miniPlayerProgressBarColor(facts));
    m_progressBar->setRatio(miniPlayerProgressRatio(facts.state, m_model.normalizedProgress()));
    followClock();
    const double saturation = facts.isTryingToStartABreak ? 0 : 1;
    // A row at full saturation without a graphics effect skips ui::layer() altogether. Once an
    // effect is there, the inner test sets the saturation only when it differs, which also brings
    // it back to 1 after the attempt to start a break.
    if (saturation != 1 || m_row->graphicsEffect())
        if (ui::layer(m_row)->state().saturation != saturation)
            ui::layer(m_row)->setSaturation(saturation);
    const bool menuActive = m_model.contextMenuActive();
    // The blur follows the model's flag alone, while the menu's visibility in the next line also
    // depends on the session state.
    m_blur.set(menuActive ? menuBlurRadius : 0);
    m_menu->follow(facts, miniPlayerMenuShown(facts.state, menuActive));
    m_frame->follow(m_model.showBlinkingFrame(), m_model.activeColor(), m_model.blinkingOpacity());
    if (!structural)
        return;

    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    const int trailing = miniPlayerTrailingPadding(facts.state);
    // Set only on a difference, because new margins make the layout run again.
    if (row->contentsMargins().right() != trailing)
        row->setContentsMargins(leadingPadding, 0, trailing, 0);
    followBackground();
    followWindowButton();
    followLeft();
    followRight();
}

// The key combines the background case with its colour, so a new category colour within the same
// case also swaps the fill. The closure holds the colour by value and can run after this method
// has returned.
void MiniPlayer::followBackground()
{
    const MiniPlayerBackground background = miniPlayerBackgroundCase(m_facts);
    const ui::NamedColor color = miniPlayerBackgroundColor(background, m_facts.activeColor);
    m_background->setContent({QString::number(int(background)) + colourKey(color),
                              [color] { return std::make_unique<ColorFill>(color); },
                              {},
                              {}});
}

// The icon and tint form the key, and a change of either replaces the whole button; an equal key
// leaves the present one alone.
void MiniPlayer::followWindowButton()
{
    const QString icon = miniPlayerWindowIcon(m_facts.isMiniPlayerWindow);
    const ui::NamedColor tint = miniPlayerSecondaryIconColor(m_facts);
    const QString key = icon + colourKey(tint);
    if (key == m_windowButtonKey)
        return;
    m_windowButtonKey = key;
    if (m_windowButton) {
        // Hidden at once so that the old and the new button are never seen side by side. The
        // deletion is deferred because this may run inside the button's own click, when toggling
        // the window changes the facts.
        m_windowButton->hide();
        m_windowButton->deleteLater();
    }
    // The action captures the model rather than the strip, as it needs nothing else.
    MiniPlayerViewModel& model = m_model;
    m_windowButton =
        new CircularButton(m_context.animator(),
                           {CircularButton::ImageName{icon, tint}, ui::NamedColor::fixed(Qt::transparent),
                            windowButtonSize, [&model] { model.toggleMiniPlayerWindow(); }},
                           m_left);
    m_windowButton->setObjectName(icon);
    ui::newFocusable(m_windowButton, false);
    // Position 0 keeps the button to the left of the block slot, which was added to the layout
    // first.
    static_cast<QHBoxLayout*>(m_left->layout())->insertWidget(0, m_windowButton, 0, Qt::AlignVCenter);
}

void MiniPlayer::followLeft()
{
    const MiniPlayerLeftBlock block = miniPlayerLeftBlock(m_facts);
    // Depends on the block that is leaving, not the one that comes, so it has to be set before the
    // slot is cleared or refilled. Leaving the breathing block gives 0.3, any other block 0.2.
    m_leftRemoval =
        m_leftSlot->key() == toString(MiniPlayerLeftBlock::breathing) ? breathingFadeOut : blockFadeOut;
    if (block == MiniPlayerLeftBlock::none) {
        m_leftSlot->clear();
        return;
    }
    // Bound to the context itself, which outlives the strip, so the builder may keep the
    // reference.
    const ViewContext& context = m_context;
    // The key is the block's name only, so a change of colour or text does not rebuild the block.
    // The free and the reflection block listen to the model and update themselves.
    m_leftSlot->setContent(
        {toString(block),
         [&context, block]() -> std::unique_ptr<QWidget> {
             switch (block) {
             case MiniPlayerLeftBlock::idleFree:
             case MiniPlayerLeftBlock::idleTodo:
                 return std::unique_ptr<QWidget>(
                     buildMiniPlayerIdleBlock(context, block == MiniPlayerLeftBlock::idleTodo, nullptr));
             case MiniPlayerLeftBlock::breathing:
                 return std::unique_ptr<QWidget>(buildMiniPlayerBreathingBlock(context, nullptr));
             case MiniPlayerLeftBlock::sessionFree:
                 return std::make_unique<MiniPlayerFreeBlock>(context);
             case MiniPlayerLeftBlock::sessionTodo:
                 return std::unique_ptr<QWidget>(buildMiniPlayerSessionTodoBlock(context, nullptr));
             case MiniPlayerLeftBlock::reflection:
                 return std::make_unique<MiniPlayerReflectionBlock>(context);
             case MiniPlayerLeftBlock::none:
                 break;
             }
             // Gives the switch a valid result after its last case; the block `none` has already
             // been dealt with by clearing the slot.
             return std::make_unique<QWidget>();
         },
         {},
         // The block's popovers leave the screen with it, at once.
         [&model = m_model] { model.clearActivePopover(); }});
}

// Swaps the right section as a whole only when its kind, its reflection buttons or the presence of
// the notes button changes. The buttons beside the clock are left out of the key, so going from
// idle to running keeps the clock in place and fades just the button group.
void MiniPlayer::followRight()
{
    const MiniPlayerRightSection section = miniPlayerRightSection(m_facts);
    QString key;
    switch (section.kind) {
    case MiniPlayerRightSection::Kind::pulse:
        key = QStringLiteral("pulse");
        break;
    case MiniPlayerRightSection::Kind::reflection:
        key = QStringLiteral("reflection") + facesKey(section.reflectionButtons, m_facts);
        break;
    case MiniPlayerRightSection::Kind::controls:
        key = section.notesButton ? QStringLiteral("controls+notes") : QStringLiteral("controls");
        break;
    }
    std::function<void()> onRemove;
    // The notes button takes its popover away with it.
    if (section.notesButton)
        onRemove = [&model = m_model] { model.clearActivePopover(); };
    m_rightSlot->setContent({key, [this] { return buildRight(); }, {}, std::move(onRemove)});
    // A section fresh from buildRight() has an empty group slot, and a section that was kept may
    // need other buttons, so the groups are followed in both cases, after the section is set.
    followGroups();
    followClock();
}

// Derives the section again from m_facts instead of taking it as an argument, which works because
// refresh() stores the facts before the slot can ask for the widget.
std::unique_ptr<QWidget> MiniPlayer::buildRight()
{
    const MiniPlayerRightSection section = miniPlayerRightSection(m_facts);
    auto widget = std::make_unique<QWidget>();
    ui::Animator& animator = m_context.animator();
    switch (section.kind) {
    case MiniPlayerRightSection::Kind::pulse: {
        bareRow(widget.get(), 0)->setContentsMargins(pulsePadding, 0, pulsePadding, 0);
        widget->layout()->addWidget(new BreathingPulseView(m_context.services().breatheManager, false,
                                                           QSize(pulseSize, pulseSize), widget.get()));
        break;
    }
    case MiniPlayerRightSection::Kind::reflection: {
        QHBoxLayout* row = bareRow(widget.get(), 4);
        for (const MiniPlayerButtonFace& face : section.reflectionButtons)
            row->addWidget(miniPlayerButton(animator, m_model, face, m_facts, widget.get()));
        break;
    }
    case MiniPlayerRightSection::Kind::controls: {
        QHBoxLayout* row = bareRow(widget.get(), rowSpacing);
        auto* time = new QWidget(widget.get());
        QHBoxLayout* timeRow = bareRow(time, 2);
        if (section.notesButton) {
            using Popover = MiniPlayerViewModel::PopoverToggle;
            // Holds a getter and a setter for whether the notes popover is the active one; both
            // are copied into the builder's argument, so the local may go out of scope.
            const MiniPlayerViewModel::IsActiveBinding isActive =
                m_model.createIsActiveBindingFor(Popover::notes);
            MiniPlayerViewModel& model = m_model;
            m_notesButton = m_context.builders().scratchpadMini.build(
                m_context, time,
                {{isActive.get, [set = isActive.set](const bool& active) { set(active); }},
                 [&model] { model.setActivePopover(Popover::notes); }});
            m_notesButton->setObjectName(QStringLiteral("ScratchpadMiniViewContainer"));
            timeRow->addWidget(m_notesButton, 0, Qt::AlignVCenter);
        }
        ui::TextStyle clockStyle;
        clockStyle.size = CONSTANT::FONT_SIZE::XL;
        // Digits of equal width keep the clock from shifting sideways as the time counts.
        clockStyle.monospacedDigits = true;
        clockStyle.lineLimit = 1;
        clockStyle.color = miniPlayerTextColor(m_facts);
        // m_clock, m_groupSlot and m_notesButton are QPointers: they turn null when the section
        // that owns these widgets is deleted, which is why the follow methods test them first.
        m_clock = new ui::Text(m_model.clockString(), clockStyle, time);
        m_clock->setObjectName(QStringLiteral("clock"));
        m_clock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        timeRow->addWidget(m_clock, 0, Qt::AlignVCenter);
        row->addWidget(time, 0, Qt::AlignVCenter);
        m_groupSlot = new ui::TransitionSlot(animator, widget.get());
        m_groupSlot->setTransition(FadeTransitionModifier(animator.settings(), blockFadeIn, blockFadeOut));
        row->addWidget(m_groupSlot, 0, Qt::AlignVCenter);
        break;
    }
    }
    return widget;
}

void MiniPlayer::followGroups()
{
    const MiniPlayerRightSection section = miniPlayerRightSection(m_facts);
    // The kind is tested as well as the pointer, since a controls section that is still fading out
    // can keep its group slot alive after the kind has changed.
    if (section.kind != MiniPlayerRightSection::Kind::controls || !m_groupSlot)
        return;
    // With no idle and no running buttons the whole group goes, the "more" button included,
    // because buildGroups() is what creates it.
    if (section.idleButtons.isEmpty() && section.runningButtons.isEmpty()) {
        m_groupSlot->clear();
        return;
    }
    // The prefix keeps the two groups apart even if their icons and tints were equal, so changing
    // from one to the other still fades.
    const QString key = (section.idleButtons.isEmpty() ? QStringLiteral("running") : QStringLiteral("idle")) +
                        facesKey(section.idleButtons + section.runningButtons, m_facts);
    // The section is captured by value because the closure may be called after this local is gone.
    m_groupSlot->setContent({key, [this, section] { return buildGroups(section); }, {}, {}});
}

std::unique_ptr<QWidget> MiniPlayer::buildGroups(const MiniPlayerRightSection& section)
{
    auto widget = std::make_unique<QWidget>();
    QHBoxLayout* outer = bareRow(widget.get(), 4);
    auto* buttons = new QWidget(widget.get());
    QHBoxLayout* row = bareRow(buttons, 2);
    ui::Animator& animator = m_context.animator();
    for (const MiniPlayerButtonFace& face : section.idleButtons + section.runningButtons)
        row->addWidget(miniPlayerButton(animator, m_model, face, m_facts, buttons), 0, Qt::AlignVCenter);
    outer->addWidget(buttons, 0, Qt::AlignVCenter);
    if (section.moreButton)
        outer->addWidget(miniPlayerButton(animator, m_model, *section.moreButton, m_facts, widget.get()), 0,
                         Qt::AlignVCenter);
    // Round buttons never take the keyboard.
    ui::newFocusable(widget.get(), false);
    return widget;
}

// Called on each refresh, since the time moves on without any change in the facts. The colour is
// set again as well, because the clock survives state changes that alter the text colour.
void MiniPlayer::followClock()
{
    if (!m_clock)
        return;
    ui::TextStyle style = m_clock->textStyle();
    style.color = miniPlayerTextColor(m_facts);
    m_clock->setTextStyle(style);
    m_clock->setText(m_model.clockString());
}

// Searches all descendants of the current section, so buttons inside the nested group slot are
// found too. With no section in the slot the list is empty.
QList<CircularButton*> MiniPlayer::rightButtons() const
{
    QWidget* current = m_rightSlot->currentWidget();
    return current ? current->findChildren<CircularButton*>() : QList<CircularButton*>();
}

void MiniPlayer::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from the parent and makes this widget the one that receives the
    // release, which is where the click is decided.
    event->accept();
}

void MiniPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    // Only clicks that no control inside took reach here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_model.onMiniPlayerClick();
}

// The background, bar, menu and frame overlap and so sit in no common layout; they are placed by
// hand. The menu starts below the progress bar, at y 4, and is 76 points high.
void MiniPlayer::resizeEvent(QResizeEvent*)
{
    m_background->setGeometry(rect());
    m_bar->setGeometry(rect());
    m_menu->setGeometry(0, barHeight, width(), rowHeight);
    m_frame->setGeometry(rect());
    // The threshold depends on the host: at a width of 500 the floating window is in double-pane
    // mode (401 and up) but the main window's strip is not (748 and up).
    const bool doublePane = width() >= (m_floating ? floatingDoublePaneWidth : stripDoublePaneWidth);
    // Refreshes only when the threshold is crossed, not on each step of a drag. The flag is set
    // first because refresh() derives the facts from it.
    if (doublePane != m_doublePaneMode) {
        m_doublePaneMode = doublePane;
        refresh();
    }
}

void MiniPlayer::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance when the window is minimised or
    // restored; only a show or hide made by the application counts as appearing or disappearing.
    if (!event->spontaneous())
        m_model.onAppear();
}

void MiniPlayer::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_model.onDisappear();
}

} // namespace kairu
