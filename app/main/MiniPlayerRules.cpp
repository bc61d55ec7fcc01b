#include "app/main/MiniPlayerRules.h"

#include "app/design/Palette.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/model/project/Project.h"

namespace kairu {

namespace {

const ui::NamedColor& white()
{
    static const ui::NamedColor color = ui::NamedColor::fixed(Qt::white);
    return color;
}

// Breathing, session end and breaks draw white on colour.
bool onColour(SessionState state)
{
    return state == SessionState::breathe || isSessionEnd(state) || isRest(state);
}

MiniPlayerButtonFace fiveMinutes(const QString& text, MiniPlayerAction action)
{
    return {text, true, true, true, 28, action};
}

MiniPlayerButtonFace menuFace(const QString& icon, MiniPlayerAction action)
{
    return {icon, false, true, true, 40, action};
}

// The "more" button and the menu's close button, which takes its place.
MiniPlayerButtonFace moreFace(MiniPlayerAction action)
{
    return {QStringLiteral("more-horizontal"), false, false, false, 40, action};
}

} // namespace

MiniPlayerFacts miniPlayerFacts(const MiniPlayerViewModel& model, bool doublePaneMode)
{
    MiniPlayerFacts facts;
    facts.state = model.state();
    facts.isMiniPlayerWindow = model.isMiniPlayerWindow();
    facts.doublePaneMode = doublePaneMode;
    facts.isNotAutoBreakMode = model.isNotAutoBreakMode();
    facts.isBackgroundSoundPlayed = model.isBackgroundSoundPlayed();
    facts.isTryingToStartABreak = model.isTryingToStartABreak();
    facts.isTodoEnabled = model.isTodoEnabled();
    facts.hasActiveTodo = facts.isTodoEnabled && model.getActiveTodo().has_value();
    const auto session = model.activeSession();
    if (!session)
        facts.activeSession = MiniPlayerFacts::ActiveSessionKind::none;
    else if (dynamic_cast<const FreeActiveSession*>(session.get()))
        facts.activeSession = MiniPlayerFacts::ActiveSessionKind::free;
    else if (dynamic_cast<const TodoActiveSession*>(session.get()))
        facts.activeSession = MiniPlayerFacts::ActiveSessionKind::todo;
    else
        facts.activeSession = MiniPlayerFacts::ActiveSessionKind::other;
    facts.activeColor = model.activeColor();
    return facts;
}

ui::NamedColor miniPlayerTextColor(const MiniPlayerFacts& facts)
{
    if (onColour(facts.state))
        return white();
    return isPaused(facts.state) ? DSGray() : DSBlack();
}

ui::NamedColor miniPlayerPrimaryIconColor(const MiniPlayerFacts& facts)
{
    return onColour(facts.state) ? white() : facts.activeColor;
}

ui::NamedColor miniPlayerSecondaryIconColor(const MiniPlayerFacts& facts)
{
    return onColour(facts.state) ? white().withOpacity(0.7) : DSGray();
}

ui::NamedColor miniPlayerProgressBarColor(const MiniPlayerFacts& facts)
{
    // Session end is not asked: its colour background carries the category's colour already.
    if (facts.state == SessionState::breathe || isRest(facts.state))
        return white();
    return facts.activeColor;
}

MiniPlayerBackground miniPlayerBackgroundCase(const MiniPlayerFacts& facts)
{
    if (isSessionEnd(facts.state))
        return MiniPlayerBackground::activeColor;
    if (facts.state == SessionState::breathe && facts.isMiniPlayerWindow)
        return MiniPlayerBackground::activeColor;
    if (facts.state == SessionState::rest)
        return MiniPlayerBackground::rest;
    if (facts.state == SessionState::rest_end)
        return MiniPlayerBackground::restEnd;
    return MiniPlayerBackground::card;
}

ui::NamedColor miniPlayerBackgroundColor(MiniPlayerBackground background, const ui::NamedColor& activeColor)
{
    const auto darkened = [](double blackOpacity) {
        // The light dark-grey whatever the appearance, under black.
        const QColor base = DSDarkGray().light;
        const double keep = 1 - blackOpacity;
        return ui::NamedColor::fixed(QColor::fromRgbF(float(base.redF() * keep), float(base.greenF() * keep),
                                                      float(base.blueF() * keep), base.alphaF()));
    };
    switch (background) {
    case MiniPlayerBackground::activeColor:
        return activeColor;
    case MiniPlayerBackground::rest:
        return darkened(0.2);
    case MiniPlayerBackground::restEnd:
        return darkened(0.6);
    case MiniPlayerBackground::card:
        break;
    }
    return DSCard();
}

double miniPlayerProgressRatio(SessionState state, double normalizedProgress)
{
    return isIdle(state) ? 0 : normalizedProgress;
}

int miniPlayerTrailingPadding(SessionState state)
{
    return isIdle(state) ? 20 : 8;
}

MiniPlayerLeftBlock miniPlayerLeftBlock(const MiniPlayerFacts& facts)
{
    switch (facts.state) {
    case SessionState::onboarding:
    case SessionState::onboarding_notification:
    case SessionState::onboarding_reminder:
        return MiniPlayerLeftBlock::none;
    case SessionState::idle:
        return facts.isTodoEnabled && facts.hasActiveTodo ? MiniPlayerLeftBlock::idleTodo
                                                          : MiniPlayerLeftBlock::idleFree;
    case SessionState::breathe:
        return facts.isMiniPlayerWindow ? MiniPlayerLeftBlock::breathing : MiniPlayerLeftBlock::none;
    case SessionState::session_reflect:
        return MiniPlayerLeftBlock::reflection;
    case SessionState::session:
    case SessionState::session_paused:
    case SessionState::session_end:
    case SessionState::rest:
    case SessionState::rest_end:
        break;
    }
    if (!facts.isTodoEnabled)
        return MiniPlayerLeftBlock::sessionFree;
    switch (facts.activeSession) {
    case MiniPlayerFacts::ActiveSessionKind::free:
        return MiniPlayerLeftBlock::sessionFree;
    case MiniPlayerFacts::ActiveSessionKind::todo:
        return MiniPlayerLeftBlock::sessionTodo;
    case MiniPlayerFacts::ActiveSessionKind::none:
    case MiniPlayerFacts::ActiveSessionKind::other:
        break;
    }
    return MiniPlayerLeftBlock::none;
}

QString toString(MiniPlayerLeftBlock block)
{
    switch (block) {
    case MiniPlayerLeftBlock::none:
        return QStringLiteral("none");
    case MiniPlayerLeftBlock::idleFree:
        return QStringLiteral("idleFree");
    case MiniPlayerLeftBlock::idleTodo:
        return QStringLiteral("idleTodo");
    case MiniPlayerLeftBlock::breathing:
        return QStringLiteral("breathing");
    case MiniPlayerLeftBlock::sessionFree:
        return QStringLiteral("sessionFree");
    case MiniPlayerLeftBlock::sessionTodo:
        return QStringLiteral("sessionTodo");
    case MiniPlayerLeftBlock::reflection:
        return QStringLiteral("reflection");
    }
    return {};
}

QString miniPlayerWindowIcon(bool isMiniPlayerWindow)
{
    return isMiniPlayerWindow ? QStringLiteral("maximize-2") : QStringLiteral("minimize-2");
}

MiniPlayerRightSection miniPlayerRightSection(const MiniPlayerFacts& facts)
{
    MiniPlayerRightSection section;
    const SessionState state = facts.state;
    if (state == SessionState::breathe) {
        section.kind = MiniPlayerRightSection::Kind::pulse;
        return section;
    }
    if (isSessionReflect(state)) {
        section.kind = MiniPlayerRightSection::Kind::reflection;
        if (facts.isNotAutoBreakMode)
            section.reflectionButtons << MiniPlayerButtonFace{
                QStringLiteral("x"), false, false, true, 40, MiniPlayerAction::transitionFromReflection};
        section.reflectionButtons << MiniPlayerButtonFace{QStringLiteral("check"),     false, true, true, 40,
                                                          MiniPlayerAction::mainButton};
        return section;
    }
    section.kind = MiniPlayerRightSection::Kind::controls;
    section.notesButton = facts.isMiniPlayerWindow && isRunning(state);
    if (isOnboarding(state))
        return section;
    QList<MiniPlayerButtonFace> row;
    if (facts.doublePaneMode)
        row << fiveMinutes(QStringLiteral("-5"), MiniPlayerAction::decrementBy5);
    const bool coffee = isSession(state) && !isPaused(state);
    row << menuFace(isIdle(state) || !coffee ? QStringLiteral("play") : QStringLiteral("coffee"),
                    MiniPlayerAction::mainButton);
    if (facts.doublePaneMode)
        row << fiveMinutes(QStringLiteral("+5"), MiniPlayerAction::incrementBy5);
    if (isIdle(state)) {
        section.idleButtons = row;
    } else if (isRunning(state)) {
        section.runningButtons = row;
        section.moreButton = moreFace(MiniPlayerAction::openMenu);
    }
    return section;
}

bool miniPlayerMenuShown(SessionState state, bool contextMenuActive)
{
    return contextMenuActive && isRunning(state);
}

QList<MiniPlayerMenuButton> contextualMenuItems(const MiniPlayerFacts& facts)
{
    QList<MiniPlayerButtonFace> faces;
    faces << menuFace(facts.isBackgroundSoundPlayed ? QStringLiteral("volume-2") : QStringLiteral("volume-x"),
                      MiniPlayerAction::toggleBackgroundSound);
    if (isSession(facts.state)) {
        faces << menuFace(QStringLiteral("coffee"), MiniPlayerAction::takeBreak)
              << menuFace(QStringLiteral("log-out"), MiniPlayerAction::stopWorking)
              << menuFace(isPaused(facts.state) ? QStringLiteral("play") : QStringLiteral("pause"),
                          MiniPlayerAction::togglePlayPause);
    }
    faces << menuFace(QStringLiteral("x"), MiniPlayerAction::abandonSession);
    QList<MiniPlayerMenuButton> items;
    for (int i = 0; i < faces.size(); ++i)
        items << MiniPlayerMenuButton{faces[i], -calculateContextSpacingByIdx(i)};
    return items;
}

double calculateContextSpacingByIdx(int idx)
{
    return idx * 44.0;
}

void runMiniPlayerAction(MiniPlayerViewModel& model, MiniPlayerAction action)
{
    switch (action) {
    case MiniPlayerAction::mainButton:
        model.mainButtonAction();
        return;
    case MiniPlayerAction::decrementBy5:
        model.decrementBy5();
        return;
    case MiniPlayerAction::incrementBy5:
        model.incrementBy5();
        return;
    case MiniPlayerAction::openMenu:
        model.toggleContextMenuActive(true);
        return;
    case MiniPlayerAction::closeMenu:
        model.toggleContextMenuActive(false);
        return;
    case MiniPlayerAction::transitionFromReflection:
        model.transitionToSessionFromReflection();
        return;
    case MiniPlayerAction::toggleBackgroundSound:
        model.toggleBackgroundSound();
        break;
    case MiniPlayerAction::takeBreak:
        model.takeBreak(TakeRestParams{std::nullopt, std::nullopt, false});
        break;
    case MiniPlayerAction::stopWorking:
        model.stopWorking();
        break;
    case MiniPlayerAction::togglePlayPause:
        model.togglePlayPause();
        break;
    case MiniPlayerAction::abandonSession:
        model.abandonSession();
        break;
    }
    model.toggleContextMenuActive(false);
}

bool miniPlayerShowsWhatsNext(SessionState state)
{
    return isRest(state);
}

ui::NamedColor miniPlayerCategoryDotColor(bool isSessionEnd, const Project& project)
{
    if (isSessionEnd)
        return white().withOpacity(0.5);
    return project.color();
}

} // namespace kairu
