#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

// Asks the user where the calendars are. The desktop's own chooser answers in gui/; tests answer themselves.
class CalendarFolderChooser
{
public:
    virtual ~CalendarFolderChooser() = default;

    // The folder the user chose, starting from `proposal` (which may not exist yet); none when cancelled.
    // The answer is the desktop's word and is checked by the caller.
    virtual QFuture<std::optional<QUrl>> chooseFolder(const QString& proposal) = 0;
};

} // namespace kairu
