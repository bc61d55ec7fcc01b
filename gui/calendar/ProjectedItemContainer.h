#pragma once

#include <QWidget>

namespace kairu {

class ViewContext;

// Over the day's session column: the todos projected after the running session while todos are on, else the
// running timer's own block. The todo flag is read each time the container is shown. Takes no pointer
// events, nor does what it holds, so clicks reach the day view beneath.
class ProjectedItemContainer : public QWidget
{
    Q_OBJECT

public:
    // The context's services outlive the view.
    explicit ProjectedItemContainer(const ViewContext& context, QWidget* parent = nullptr);

    // The projected todos or the timer block, whichever is shown.
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();

    const ViewContext& m_context;
    QWidget* m_content = nullptr;
    bool m_showsTodos = false;
};

} // namespace kairu
