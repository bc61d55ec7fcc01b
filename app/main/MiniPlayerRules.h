#pragma once

#include "app/engine/SessionState.h"
#include "platform/color/NamedColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

class MiniPlayerViewModel;
struct Project;

// Everything the mini player's drawing depends on, read from the model at one moment, so the strip's rules
// are plain functions that tests can feed directly.
struct MiniPlayerFacts
{
    // The kind of session the engine runs; `other` stands for any kind without a block of its own.
    enum class ActiveSessionKind { none, free, todo, other };

    SessionState state = SessionState::idle;
    bool isMiniPlayerWindow = false;
    bool doublePaneMode = false;
    bool isNotAutoBreakMode = true;
    bool isBackgroundSoundPlayed = false;
    bool isTryingToStartABreak = false;
    bool isTodoEnabled = false;
    bool hasActiveTodo = false;
    ActiveSessionKind activeSession = ActiveSessionKind::none;
    ui::NamedColor activeColor{};

    friend bool operator==(const MiniPlayerFacts&, const MiniPlayerFacts&) = default;
};

MiniPlayerFacts miniPlayerFacts(const MiniPlayerViewModel& model, bool doublePaneMode);

// Colours of the strip's texts and icons, first matching case: breathing, session end, a break, otherwise.
ui::NamedColor miniPlayerTextColor(const MiniPlayerFacts& facts);
ui::NamedColor miniPlayerPrimaryIconColor(const MiniPlayerFacts& facts);
ui::NamedColor miniPlayerSecondaryIconColor(const MiniPlayerFacts& facts);
ui::NamedColor miniPlayerProgressBarColor(const MiniPlayerFacts& facts);

// Which background the strip shows; a change of case cross-fades.
enum class MiniPlayerBackground { activeColor, rest, restEnd, card };
MiniPlayerBackground miniPlayerBackgroundCase(const MiniPlayerFacts& facts);
ui::NamedColor miniPlayerBackgroundColor(MiniPlayerBackground background, const ui::NamedColor& activeColor);

// The bar's ratio: empty while idle, whatever the model says.
double miniPlayerProgressRatio(SessionState state, double normalizedProgress);
// Trailing padding of the row: 20 while idle, 8 otherwise.
int miniPlayerTrailingPadding(SessionState state);

// What the left section shows after its window button.
enum class MiniPlayerLeftBlock { none, idleFree, idleTodo, breathing, sessionFree, sessionTodo, reflection };
MiniPlayerLeftBlock miniPlayerLeftBlock(const MiniPlayerFacts& facts);
QString toString(MiniPlayerLeftBlock block);
// The window button's image: "maximize-2" in the floating window, "minimize-2" in the main one.
QString miniPlayerWindowIcon(bool isMiniPlayerWindow);

// What a round button of the strip does.
enum class MiniPlayerAction {
    mainButton,
    decrementBy5,
    incrementBy5,
    openMenu,
    closeMenu,
    transitionFromReflection,
    toggleBackgroundSound,
    takeBreak,
    stopWorking,
    togglePlayPause,
    abandonSession,
};

// One round button: its image (or text), whether it takes the primary or the secondary icon colour, whether
// its disc is that colour at 0.3 (or clear), its size, and its action.
struct MiniPlayerButtonFace
{
    QString icon;
    bool isText = false;
    bool primary = true;
    bool tintedBackground = true;
    int size = 40;
    MiniPlayerAction action = MiniPlayerAction::mainButton;

    friend bool operator==(const MiniPlayerButtonFace&, const MiniPlayerButtonFace&) = default;
};

// The right section: the breathing pulse, the reflection's buttons, or the time group with the idle or the
// running buttons.
struct MiniPlayerRightSection
{
    enum class Kind { pulse, reflection, controls };

    Kind kind = Kind::controls;
    QList<MiniPlayerButtonFace> reflectionButtons;
    bool notesButton = false;
    QList<MiniPlayerButtonFace> idleButtons;
    // The running group: "-5", the main button and "+5" (as present), then the "more" button.
    QList<MiniPlayerButtonFace> runningButtons;
    std::optional<MiniPlayerButtonFace> moreButton;

    friend bool operator==(const MiniPlayerRightSection&, const MiniPlayerRightSection&) = default;
};
MiniPlayerRightSection miniPlayerRightSection(const MiniPlayerFacts& facts);

// The "more" menu's buttons from the bottom of the stack up, with their offsets while slid out.
struct MiniPlayerMenuButton
{
    MiniPlayerButtonFace face;
    double offset = 0;

    friend bool operator==(const MiniPlayerMenuButton&, const MiniPlayerMenuButton&) = default;
};
// Whether the menu has content at all in this state.
bool miniPlayerMenuShown(SessionState state, bool contextMenuActive);
QList<MiniPlayerMenuButton> contextualMenuItems(const MiniPlayerFacts& facts);
// One 40-point button and a 4-point gap per step.
double calculateContextSpacingByIdx(int idx);

// Runs the action on the model; menu choices close the menu after their command.
void runMiniPlayerAction(MiniPlayerViewModel& model, MiniPlayerAction action);

// The free block: whether the "$whats_next" label heads it, and the colour of the category pill's dot.
bool miniPlayerShowsWhatsNext(SessionState state);
ui::NamedColor miniPlayerCategoryDotColor(bool isSessionEnd, const Project& project);

} // namespace kairu
