#pragma once

#include "app/design/types/DisplayText.h"

#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kairu {

// A group of a settings page: a small title, a card of rows with a line between rows, and an explanatory
// line under the card, at most 400 points wide. A missing or empty title or subtitle draws nothing.
class SettingGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 4;
    static constexpr int cardPadding = 4;
    static constexpr int subtitleWidth = 400;
    static constexpr qreal titleSize = 12;    // CONSTANT.FONT_SIZE.BASE
    static constexpr qreal subtitleSize = 11; // CONSTANT.FONT_SIZE.SM

    // Takes ownership of the rows. Title and subtitle are keys, or text shown as written.
    SettingGroup(const std::optional<DisplayText>& title, const std::optional<DisplayText>& subtitle,
                 const QList<QWidget*>& rows, QWidget* parent = nullptr);

    // The card that holds the rows.
    QWidget* card() const { return m_card; }
    // Adds rows after the last one, with the same line between each two; takes ownership of them. Long lists
    // come in parts, so none of them holds the screen up.
    void appendRows(const QList<QWidget*>& rows);

private:
    QWidget* m_card;
    QVBoxLayout* m_rows;
    int m_rowCount = 0;
};

} // namespace kairu
