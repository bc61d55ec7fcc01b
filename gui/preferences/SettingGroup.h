#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace kairu {

// A group of a settings page: a small title, a card of rows with a line between rows, and an explanatory
// line under the card. An empty title or subtitle draws nothing.
class SettingGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 4;
    static constexpr int cardPadding = 4;
    static constexpr int subtitleWidth = 400;

    // Takes ownership of the rows.
    SettingGroup(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                 const QList<QWidget*>& rows, QWidget* parent = nullptr);
};

} // namespace kairu
