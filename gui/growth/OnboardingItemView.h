#pragma once

#include "app/growth/types/OnboardingItem.h"

#include <QWidget>

namespace kairu {

// One step of a checklist section: a 20-point completion mark (a green disc with a white check when done, an
// empty light grey ring otherwise) and the step's text, 10 points of room below.
class OnboardingItemView : public QWidget
{
    Q_OBJECT

public:
    static inline qreal RADIUS = 20; // the mark's diameter
    static constexpr int spacing = 8;

    OnboardingItemView(OnboardingItem item, bool isCompleted, QWidget* parent = nullptr);

    const OnboardingItem& item() const { return m_item; }
    bool isCompleted() const { return m_isCompleted; }
    // Where the mark is drawn, in this view's coordinates.
    QRectF markRect() const;

private:
    class Mark;

    OnboardingItem m_item;
    bool m_isCompleted;
    QWidget* m_mark;
};

} // namespace kairu
