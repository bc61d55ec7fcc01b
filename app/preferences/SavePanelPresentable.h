#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kairu {

// What the save dialog shows: its title, the confirming button's text and the proposed file name.
struct SavePanelRequest
{
    QString title;
    QString prompt;
    QString proposedName;

    friend bool operator==(const SavePanelRequest&, const SavePanelRequest&) = default;
};

// The desktop's dialog that asks where to save a file. It opens without blocking and answers once: a local
// file path, or nothing when the user cancelled.
class SavePanelPresentable
{
public:
    using Completion = std::function<void(std::optional<QString> path)>;

    virtual ~SavePanelPresentable() = default;
    virtual void present(const SavePanelRequest& request, Completion completion) = 0;
};

} // namespace kairu
