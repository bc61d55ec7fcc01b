#pragma once

#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class ToastQueue;
class ToastView;
class ViewContext;

namespace ui {
class TransitionSlot;
}

// The page of the destination with the toast over its top edge.
class PageArea : public QWidget
{
public:
    PageArea(const ViewContext& context, QWidget* parent);

    ui::TransitionSlot* page() const { return m_page; }
    ToastView* toast() const { return m_toast; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followQueue();
    void placeToast();

    ToastQueue& m_queue;
    ui::Animated<double> m_offset;
    ui::TransitionSlot* m_page = nullptr;
    ToastView* m_toast = nullptr;
};

} // namespace kairu
