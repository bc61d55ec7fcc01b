#pragma once

#include "gui/timeline/AsyncRenderNotes.h"

#include <memory>

namespace kairu {

namespace ui {
class TextLayoutCache;
} // namespace ui

class ProjectServicable;
class ToastManagable;

// What the timeline's rows use of the app: the category service for the models they build, the main
// window's toast queue for the copy confirmation, and how a link in the notes opens (the app's link opener
// unless a test replaces it). A list of many rows lends them a cache of laid-out texts, which rows that
// repeat a name, a category or a duration share.
struct TimelineRowServices
{
    const ProjectServicable& projectService;
    ToastManagable& toastQueue;
    AsyncRenderNotes::Opener openLink = {};
    std::shared_ptr<ui::TextLayoutCache> textCache = {};
};

} // namespace kairu
