/*
 * Fills a suggestion row with a painted dot and a title, side by side in the content widget handed
 * to the base row. Hover, click and highlight stay with the base. The dot copies its colour at
 * construction but resolves it against the widget at each paint.
 */
#include "gui/input/SuggestionProjectItem.h"

#include "gui/design/Disc.h"
#include "gui/input/SuggestionRowContent.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kairu {

namespace {

class SuggestionProjectDot final : public QWidget
{
public:
    explicit SuggestionProjectDot(ui::NamedColor color) : m_color(std::move(color))
    {
        setFixedSize(int(SuggestionProjectItem::dotSide), int(SuggestionProjectItem::dotSide));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        paintDisc(painter, frame, SuggestionProjectItem::dotSide, ui::color(m_color, this));
        // The white goes over the finished disc: at 0.15, a colour channel of 100 becomes 100 +
        // 0.15 × 155, about 123.
        paintDisc(
            painter, frame, SuggestionProjectItem::dotSide,
            ui::color(ui::NamedColor::fixed(Qt::white).withOpacity(SuggestionProjectItem::dotLightening),
                      this));
    }

private:
    ui::NamedColor m_color;
};

} // namespace

SuggestionProjectItem::SuggestionProjectItem(ui::Animator& animator, const Project& project,
                                             std::function<void()> onHover, std::function<void()> onClick,
                                             bool isActive, QWidget* parent)
    : SuggestionRow(animator, new QWidget, isActive, std::move(onHover), std::move(onClick), parent)
{
    // The dot keeps its fixed size; the title, the one item with a stretch, takes the rest of the
    // width.
    QHBoxLayout* row = suggestionRowLayout(content());
    m_dot = new SuggestionProjectDot(dotColor(project));
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_text = suggestionRowText(project.title);
    row->addWidget(m_text, 1);
}

ui::NamedColor SuggestionProjectItem::dotColor(const Project& project)
{
    return project.color();
}

} // namespace kairu
