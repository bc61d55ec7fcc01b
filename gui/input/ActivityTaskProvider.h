#pragma once

#include <QWidget>

namespace kairu {

class ProjectTagItem;
class ViewContext;

namespace ui {
class Text;
}

// The head of the focus and break screens in its smallest form: the running session's category as a chip
// and its intention under it, as typed (an intention is the user's text, never a translation key). Neither
// can be edited here yet. White on the coloured screens (break, ended focus), black otherwise.
class ActivityTaskProvider : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the view.
    explicit ActivityTaskProvider(const ViewContext& context, QWidget* parent = nullptr);

    ProjectTagItem* tag() const { return m_tag; }
    ui::Text* intention() const { return m_intention; }

private:
    void follow();

    const ViewContext& m_context;
    QWidget* m_tagSlot;
    ProjectTagItem* m_tag = nullptr;
    ui::Text* m_intention;
};

} // namespace kairu
