#pragma once

#include "app/calendar/CalendarFolderChooser.h"

#include <QStringList>

namespace kairu::test {

// Answers every request with `answer` at once and notes what it was proposed.
class FakeFolderChooser final : public CalendarFolderChooser
{
public:
    QFuture<std::optional<QUrl>> chooseFolder(const QString& proposal) override
    {
        proposals.append(proposal);
        return QtFuture::makeReadyFuture(answer);
    }

    std::optional<QUrl> answer;
    QStringList proposals;
};

} // namespace kairu::test
