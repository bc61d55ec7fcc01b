#pragma once

#include "app/engine/SessionState.h"

#include <QWidget>

namespace kairu {

class ViewContext;

// The two small buttons in the top corners of the focus and break screens: on the left, collapsing the timer
// (with todos) or the mini player (without); on the right, the quick sound settings. White once a focus
// session has ended; drawn in the dark scheme in every state but a running or paused session and idle.
// Only the buttons take clicks: what lies between them stays reachable.
class ActivityContextButtons : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the view.
    explicit ActivityContextButtons(const ViewContext& context, QWidget* parent = nullptr);

    static bool isWhite(SessionState state);
    static bool forcesDarkScheme(SessionState state);

    QWidget* leftButton() const { return m_left; }
    QWidget* rightButton() const { return m_right; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void updateMask();

    const ViewContext& m_context;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
};

} // namespace kairu
