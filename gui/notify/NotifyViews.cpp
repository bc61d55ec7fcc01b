/*
 * Hands the view registry one builder function for each notification view, so that other code can
 * create them without knowing their classes. Registering creates no widget: a builder does so when
 * it runs, taking the animator and services from the context it is given and passing on the
 * parent.
 */
#include "gui/notify/NotifyViews.h"
#include "app/design/AppTheme.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"
#include "gui/notify/AudioList.h"
#include "gui/notify/BackgroundAudioControl.h"
#include "gui/notify/DeadlinePill.h"
#include "gui/notify/SettingBackgroundAudioView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerNotifyViews(ViewBuilders& builders, std::shared_ptr<SoundSystem> sounds)
{
    builders.deadlinePill.registerBuilder(
        [](const ViewContext&, QWidget* parent, const DeadlinePillArgs& args) {
            return new DeadlinePill(args, parent);
        });
    builders.backgroundAudioControl.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                       BackgroundNoise slot) {
        return BackgroundAudioControl::forSlot(context.animator(), context.services().appState, slot, parent);
    });
    builders.settingBackgroundAudio.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingBackgroundAudioView(context.animator(), services.appTheme, services.appState,
                                              services.instr, parent);
    });
    // Capturing the shared pointer by value keeps the sound system alive as long as this builder
    // exists. It is dereferenced whenever a list is built, so it must not be null.
    builders.backgroundSoundList.registerBuilder([sounds](const ViewContext& context, QWidget* parent,
                                                          BackgroundNoise slot) {
        const ViewServices& services = context.services();
        return new AudioList(context.animator(), services.appTheme, services.appState, slot, *sounds, parent);
    });
}

} // namespace kairu
