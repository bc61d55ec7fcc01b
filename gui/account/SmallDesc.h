#pragma once

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// A small label and value in one row: the label's text in a column 80 points wide, the value as it is given
// (never looked up) in the rest of the width, both 10 points in the muted colour.
class SmallDesc : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titleWidth = 80;

    // `title` is a localisation key; `description` is shown verbatim.
    SmallDesc(const QString& title, const QString& description, QWidget* parent = nullptr);

    ui::Text* titleText() const { return m_title; }
    ui::Text* descriptionText() const { return m_description; }

private:
    ui::Text* m_title;
    ui::Text* m_description;
};

} // namespace kairu
