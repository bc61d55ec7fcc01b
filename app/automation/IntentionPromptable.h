#pragma once

#include <QFuture>
#include <QString>
#include <optional>

namespace kairu {

// Kairu's own one-line prompt for a new intention, shown over whatever is on screen.
class IntentionPromptable
{
public:
    virtual ~IntentionPromptable() = default;
    // Shows `text` with `current` in the field; the future ends with the answer, or with none when the
    // prompt is closed or dismissed. A second request while one is open ends the first with none.
    virtual QFuture<std::optional<QString>> ask(const QString& text, const QString& current) = 0;
    // Closes an open prompt as if the user had.
    virtual void dismiss() = 0;
};

} // namespace kairu
