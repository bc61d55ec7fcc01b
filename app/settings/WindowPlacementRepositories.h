#pragma once

#include "app/shell/types/CodableFrame.h"
#include "app/shell/types/SessionWindowState.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// Which form the main window was last shown in, and the frame of each form, across launches. Each repository
// is made on first use over the standard domain and can be replaced.
class WindowPlacementRepositories
{
public:
    template <typename T> using Shared = std::shared_ptr<Repository<T>>;

    // "sessionWindowState"; `standard` when missing.
    static Shared<SessionWindowState> sessionWindowStateRepository();
    static void setSessionWindowStateRepository(Shared<SessionWindowState> repository);
    // "standardWindowFrame"; the zero frame when missing.
    static Shared<CodableFrame> standardWindowFrameRepository();
    static void setStandardWindowFrameRepository(Shared<CodableFrame> repository);
    // "minimizedFloatingWindowFrame"; the zero frame when missing.
    static Shared<CodableFrame> minimizedFloatingWindowFrameRepository();
    static void setMinimizedFloatingWindowFrameRepository(Shared<CodableFrame> repository);
    // "Main Window": the main window's frame as the window itself keeps it, whatever its form; the zero
    // frame when missing.
    static Shared<CodableFrame> mainWindowFrameRepository();
    static void setMainWindowFrameRepository(Shared<CodableFrame> repository);
};

} // namespace kairu
