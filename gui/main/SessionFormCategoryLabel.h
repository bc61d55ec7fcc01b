#pragma once

#include "app/model/project/Project.h"

#include <QRectF>
#include <QWidget>

namespace kairu {

// Where the parts of the session form's category row go in a box of `size`: the dot, the title after it,
// the caret at the trailing edge.
struct SessionFormCategoryGeometry
{
    static constexpr qreal dotSide = 8;
    static constexpr qreal spacing = 8;
    static constexpr qreal caretWidth = 5;
    static constexpr qreal caretHeight = 10;

    QRectF dot;
    QRectF title;
    QRectF caret;
};
SessionFormCategoryGeometry sessionFormCategoryGeometry(const QSizeF& size);

// The content of the session form's category row: the category's colour dot (grey for the break category),
// its title as written, and a caret saying the row opens the list.
class SessionFormCategoryLabel : public QWidget
{
    Q_OBJECT

public:
    explicit SessionFormCategoryLabel(QWidget* parent = nullptr);

    const Project& project() const { return m_project; }
    void setProject(const Project& project);
    QColor dotColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Project m_project;
};

} // namespace kairu
