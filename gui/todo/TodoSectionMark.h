#pragma once

#include <QWidget>

namespace kairu {

class TodoPill;

// The mark over a todo of the list: a full-width dashed grey rule with a pill naming the place at its
// leading end ("NOW", "UP NEXT").
class TodoSectionMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal lineWidth = 2;
    static constexpr qreal dash = 5; // on, then off

    // `label` is a localisation key.
    explicit TodoSectionMark(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    TodoPill* pill() const { return m_pill; }
    // The rule's frame, 1 point high, through the pill's middle.
    QRectF ruleFrame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_label;
    TodoPill* m_pill;
};

} // namespace kairu
