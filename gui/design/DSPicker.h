#pragma once

#include "app/design/types/PickerStyle.h"
#include "app/model/Localization.h"
#include "platform/ui/Binding.h"

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace kairu {

// What a picker shows and changes: the bound selection out of `choices`, each labelled by the text of the
// localisation key `itemFormatter` gives it, in the style `variant` (absent draws as `Automatic`).
template <typename Choice> struct DSPickerParams
{
    QString title{}; // a localisation key; the picker keeps its own label hidden
    ui::Binding<Choice> selection{};
    QList<Choice> choices{};
    std::function<QString(const Choice&)> itemFormatter{};
    std::optional<PickerStyle> variant{};
};

// Where the segments of a segmented picker go in `box`: equal widths side by side, the selected one drawn
// as a raised card inset by `selectionInset`.
struct SegmentedPickerGeometry
{
    static constexpr qreal height = 24;
    static constexpr qreal cornerRadius = 6;
    static constexpr qreal selectionInset = 2;

    QRectF track;
    QList<QRectF> segments;
    // The segment under `point`, or -1.
    int segmentAt(const QPointF& point) const;
};
SegmentedPickerGeometry segmentedPickerGeometry(const QSizeF& box, int count);

// The design system's picker for one value out of a short fixed list: a pop-up menu (`Automatic`, `Menu`),
// a painted row of segments (`Segmented`) or a column of radio rows (`Inline`). A choice the user makes goes
// into the binding; the owner's own changes come in with `ui::scheduleSync`.
class DSPicker : public QWidget
{
public:
    template <typename Choice> using Params = DSPickerParams<Choice>;

    template <typename Choice>
    explicit DSPicker(Params<Choice> params, QWidget* parent = nullptr)
        : DSPicker(erase(std::move(params)), parent)
    {
    }

    // The style drawn.
    PickerStyle style() const { return m_style; }
    // The style the owner asked for; none leaves the platform's own presentation, with no style applied.
    const std::optional<PickerStyle>& requestedVariant() const { return m_choices.variant; }
    const QStringList& labels() const { return m_choices.labels; }
    // The choice shown as selected, -1 when the bound value is none of the choices.
    int shownIndex() const { return m_shown; }
    // Chooses the entry at `index` as the user would.
    void choose(int index);
    // Shows the bound selection now.
    void sync();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The choices without their type: labels in order and the selection as an index.
    struct Choices
    {
        QString title;
        QStringList labels;
        std::function<int()> selectedIndex;
        std::function<void(int)> select;
        std::optional<PickerStyle> variant;
    };

    template <typename Choice> static Choices erase(Params<Choice> params);
    DSPicker(Choices choices, QWidget* parent);
    void show(int index);

    Choices m_choices;
    PickerStyle m_style;
    int m_shown = -1;
    QComboBox* m_menu = nullptr;
    QButtonGroup* m_radios = nullptr;
};

template <typename Choice> DSPicker::Choices DSPicker::erase(Params<Choice> params)
{
    Choices choices;
    choices.title = params.title;
    for (const Choice& choice : params.choices)
        choices.labels.append(localizedString(params.itemFormatter(choice)));
    choices.selectedIndex = [selection = params.selection, list = params.choices] {
        return selection.get ? int(list.indexOf(selection.get())) : -1;
    };
    choices.select = [selection = params.selection, list = params.choices](int index) {
        if (selection.set && index >= 0 && index < list.size())
            selection.set(list[index]);
    };
    choices.variant = params.variant;
    return choices;
}

} // namespace kairu
