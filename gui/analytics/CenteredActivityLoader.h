#pragma once

#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class ActivityIndicator;

// The small spinner in the middle of all the space it is given: what a pager shows on pages that are not
// the selected one.
class CenteredActivityLoader : public QWidget
{
    Q_OBJECT

public:
    explicit CenteredActivityLoader(ui::Animator& animator, QWidget* parent = nullptr);

    ActivityIndicator* indicator() const { return m_indicator; }

private:
    ActivityIndicator* m_indicator;
};

} // namespace kairu
