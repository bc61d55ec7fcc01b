#pragma once

#include "app/preferences/types/PreferenceMenu.h"

#include <QStringList>
#include <optional>

class QWidget;

namespace kairu {

class MainWindowObserver;
class ViewContext;
struct ViewBuilders;
template <typename... Args> class ViewBuilder;

// The builder of a page shown in the scrolling frame; none for a page the detail pane shows empty
// (LiveActivity, the per-profile pages reached by the keyboard) and for the two pages that frame themselves.
const ViewBuilder<>* settingPageBuilder(const ViewBuilders& builders, PreferenceMenu page);

// The example keys the profile list shows, in order.
const QStringList& profileExampleKeys();

// The detail pane's view of `page`, built now: the window tracker and the profile list as they are, every
// other page (an empty one without a builder, and no page at all) in the scrolling page frame.
QWidget* buildSettingPage(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                          const std::optional<PreferenceMenu>& page);

} // namespace kairu
