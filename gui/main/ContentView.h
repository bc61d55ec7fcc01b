#pragma once

#include <QWidget>

namespace kairu {

class ViewContext;

// The main window's root view. Until its screens are built it shows the window's background.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the view.
    explicit ContentView(const ViewContext& context, QWidget* parent = nullptr);

    const ViewContext& context() const { return m_context; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewContext& m_context;
};

} // namespace kairu
