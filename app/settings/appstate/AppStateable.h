#pragma once

namespace kairu {

// The part of the app state the session engine reads: whether the reflection form follows a focus session.
class AppStateable
{
public:
    virtual ~AppStateable() = default;
    virtual bool showReflectionOnTaskEnd() const = 0;
};

} // namespace kairu
