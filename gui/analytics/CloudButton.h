#pragma once

#include "gui/design/Actionable.h"
#include "platform/ui/TextStyle.h"

#include <QString>

class QHBoxLayout;

namespace kairu {

namespace ui {
class Text;
}

class SmallCheck;

// The background every cloud button shares: the accent colour, 24-point corners, a one-point input-coloured
// outline.
const BackgroundShapeParams& cloudButtonBackground();

// The chip both cloud buttons are: their row padded 4 points above and below and 12 at the sides, clickable
// by a single tap without press feedback, darkened under the pointer.
class CloudButtonWrapper : public Actionable
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 4;
    static constexpr int horizontalPadding = 12;

    // The caption's style: 10 points, medium, in the accent's text colour, on one line.
    static ui::TextStyle captionStyle();

    ui::Text* caption() const { return m_caption; }

protected:
    // The row holds the caption of `title` (a localisation key); `spacing` lies between the row's items.
    CloudButtonWrapper(ui::Animator& animator, const QString& title, std::function<void()> action,
                       int spacing, QWidget* parent);
    QHBoxLayout* row() const { return m_row; }

private:
    QHBoxLayout* m_row;
    ui::Text* m_caption;
};

// A filter chip: a caption and, for one that opens a menu, a small downward chevron after it.
class CloudButton : public CloudButtonWrapper
{
    Q_OBJECT

public:
    static constexpr int chevronSpacing = 4;

    CloudButton(ui::Animator& animator, const QString& title, bool renderChevron,
                std::function<void()> action, QWidget* parent = nullptr);
    CloudButton(ui::Animator& animator, const QString& title, std::function<void()> action,
                QWidget* parent = nullptr)
        : CloudButton(animator, title, false, std::move(action), parent)
    {
    }

    bool renderChevron() const { return m_renderChevron; }

private:
    bool m_renderChevron;
};

// An option chip: a small check box before the caption shows whether the option is on. A click only runs the
// action; the caller flips its state and hands it back with `setActive`.
class ToggleCloudButton : public CloudButtonWrapper
{
    Q_OBJECT

public:
    static constexpr int checkSpacing = 6;

    ToggleCloudButton(ui::Animator& animator, const QString& title, bool isActive,
                      std::function<void()> action, QWidget* parent = nullptr);

    bool isActive() const;
    void setActive(bool isActive);
    SmallCheck* check() const { return m_check; }

private:
    SmallCheck* m_check;
};

} // namespace kairu
