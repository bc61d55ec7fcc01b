#pragma once

#include "gui/timeline/AsyncRenderNotes.h"

namespace kairu {

class ProjectServicable;
class ToastManagable;

// What the timeline's rows use of the app: the category service for the models they build, the main
// window's toast queue for the copy confirmation, and how a link in the notes opens (the app's link opener
// unless a test replaces it).
struct TimelineRowServices
{
    const ProjectServicable& projectService;
    ToastManagable& toastQueue;
    AsyncRenderNotes::Opener openLink = {};
};

} // namespace kairu
