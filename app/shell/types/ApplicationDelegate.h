#pragma once

namespace kairu {

// A part of the app that hears the launch and the termination from the application delegate, which keeps
// it for the life of the process.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillTerminate() {}
};

} // namespace kairu
