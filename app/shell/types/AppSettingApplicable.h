#pragma once

namespace kairu {

class AppState;
class EventControllerRepositable;

// What applying a settings preset takes of the composition root: the app state whose local preferences it
// overwrites and the event log through which it edits the default profile. Either may be absent (the null
// form, or a root that has not built it yet); that half of the preset is then left out.
class AppSettingApplicable
{
public:
    virtual ~AppSettingApplicable() = default;
    virtual AppState* appState() = 0;
    virtual EventControllerRepositable* eventControllerRepository() = 0;
};

class NullAppSettingApplicable final : public AppSettingApplicable
{
public:
    AppState* appState() override { return nullptr; }
    EventControllerRepositable* eventControllerRepository() override { return nullptr; }
};

} // namespace kairu
