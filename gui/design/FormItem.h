#pragma once

#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kairu {

// The labelled row of the forms: a short upper-case label in a 60-point column, the caller's control 16
// points after it with an optional grey subtitle under it, and an optional divider across the full width
// at the bottom. The row takes the full width; with `fixedHeight` and no subtitle it is exactly 44 points
// high, its line centred, otherwise as high as its content plus a little room above and below.
class FormItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedRowHeight = 44;
    static constexpr int labelWidth = 60;
    static constexpr int labelGap = 16;
    static constexpr int horizontalPadding = 24;
    // The least room above and below the line.
    static constexpr int spacerMinimum = 8;
    // Between the content and its subtitle.
    static constexpr int subtitleSpacing = 8;

    struct Params
    {
        QString label{};                   // a localisation key
        std::optional<QString> subtitle{}; // a localisation key; the empty key draws no line
        bool fixedHeight = false;
        bool withDivider = false;
    };

    // Takes ownership of `content`.
    FormItem(Params params, QWidget* content, QWidget* parent = nullptr);

    bool withDivider() const { return m_divider != nullptr; }
    void setWithDivider(bool withDivider);
    QWidget* content() const { return m_content; }

private:
    QVBoxLayout* m_column;
    QWidget* m_content;
    QWidget* m_divider = nullptr;
};

} // namespace kairu
