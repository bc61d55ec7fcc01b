#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <tl/expected.hpp>

class QUrl;

namespace kairu {

// What the save dialog shows: its title, the confirming button's text and the proposed file name.
struct SavePanelRequest
{
    QString title;
    QString prompt;
    QString proposedName;

    friend bool operator==(const SavePanelRequest&, const SavePanelRequest&) = default;
};

// What the dialog came to: the chosen local file, nothing when the user cancelled, or why its answer cannot
// be used (a place that is not a local file).
using SavePanelAnswer = tl::expected<std::optional<QString>, QString>;

// The answer for a place a dialog chose: only a file on this computer, named by an absolute path, is used.
SavePanelAnswer chosenSaveLocation(const QUrl& url);

// The desktop's dialog that asks where to save a file. It opens without blocking and answers once.
class SavePanelPresentable
{
public:
    using Completion = std::function<void(const SavePanelAnswer& answer)>;

    virtual ~SavePanelPresentable() = default;
    virtual void present(const SavePanelRequest& request, Completion completion) = 0;
};

} // namespace kairu
