/*
 * Shows one choice out of a list as a combo box, a column of radio rows or a segmented control the
 * widget paints itself. User input in each style arrives at choose(), which passes the index to
 * the select callback and then calls sync(). sync() reads the selection back from the callbacks
 * and hands it to show(), so the picker displays what the owner holds, not what was clicked. An
 * index of -1 means that nothing is selected.
 */
#include "gui/design/DSPicker.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal segmentPadding = 12;
constexpr int radioSpacing = 6;

ui::TextStyle segmentLabelStyle()
{
    ui::TextStyle style = textStyle(CONSTANT::FONT_SIZE::BASE, DSBlack());
    style.alignment = ui::TextAlignment::center;
    style.lineLimit = 1;
    return style;
}

ui::TextStyle radioLabelStyle()
{
    ui::TextStyle style = textStyle(CONSTANT::FONT_SIZE::LG, DSBlack());
    style.lineLimit = 1;
    return style;
}

// One inline choice, drawn in the design system's text colour in both appearances: the stock radio's ring
// is nearly invisible on a dark background.
class RadioRow final : public QRadioButton
{
public:
    static constexpr qreal indicatorSide = 16;
    static constexpr qreal ringWidth = 1.5;
    static constexpr qreal dotSide = 8;
    static constexpr qreal labelSpacing = 8;
    static constexpr qreal rowHeight = 22;

    RadioRow(const QString& text, QWidget* parent) : QRadioButton(text, parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The indicator, the gap and the measured label side by side; the height grows beyond
    // rowHeight only for a taller label.
    QSize sizeHint() const override
    {
        const QSizeF label = ui::measureText(text(), radioLabelStyle());
        return QSize(int(std::ceil(indicatorSide + labelSpacing + label.width())),
                     int(std::ceil(std::max(rowHeight, label.height()))));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The whole row takes the click, label included.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = ui::color(isEnabled() ? DSBlack() : DSBlack().withOpacity(0.4), this);
        const QRectF indicator(0, (height() - indicatorSide) / 2, indicatorSide, indicatorSide);
        // Painted before the ring and dot, which then lie on top of the focus highlight.
        if (hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::color(DSHighlight(), this));
            painter.drawEllipse(indicator.adjusted(-3, -3, 3, 3));
        }
        painter.setPen(QPen(ink, ringWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half its width, 0.75, keeps the
        // ring within the 16-point indicator.
        const qreal inset = ringWidth / 2;
        painter.drawEllipse(indicator.adjusted(inset, inset, -inset, -inset));
        if (isChecked()) {
            // (16 - 8) / 2 leaves 4 points on each side, which centres the dot in the ring.
            const qreal gap = (indicatorSide - dotSide) / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(indicator.adjusted(gap, gap, -gap, -gap));
        }
        const ui::TextLayout label(text(), radioLabelStyle());
        label.draw(painter, QPointF(indicatorSide + labelSpacing, (height() - label.size().height()) / 2),
                   ink);
    }
};

} // namespace

// Neighbouring segments share an edge and contains() counts edges as inside, so a point on the
// border belongs to the left one. Points above or below the track give -1.
int SegmentedPickerGeometry::segmentAt(const QPointF& point) const
{
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (segments[i].contains(point))
            return int(i);
    }
    return -1;
}

// The track spans the full width and is centred vertically. A width of 300 with three choices
// gives segments 100 wide at 0, 100 and 200.
SegmentedPickerGeometry segmentedPickerGeometry(const QSizeF& box, int count)
{
    SegmentedPickerGeometry g;
    g.track = QRectF(0, (box.height() - SegmentedPickerGeometry::height) / 2, box.width(),
                     SegmentedPickerGeometry::height);
    // Without choices there is a track but no segment, and the division below is avoided.
    if (count <= 0)
        return g;
    const qreal width = g.track.width() / count;
    for (int i = 0; i < count; ++i)
        g.segments.append(QRectF(g.track.left() + i * width, g.track.top(), width, g.track.height()));
    return g;
}

// m_style is read from m_choices, not from the moved-from parameter, so m_choices has to be
// initialised first. The style is fixed here: the child widgets are built once for it, and m_menu
// or m_radios tells show() which ones to update.
DSPicker::DSPicker(Choices choices, QWidget* parent)
    : QWidget(parent), m_choices(std::move(choices)),
      m_style(m_choices.variant.value_or(PickerStyle::Automatic))
{
    setAccessibleName(localizedString(m_choices.title));
    ui::onSync(this, [this] { sync(); });
    switch (m_style) {
    case PickerStyle::Automatic:
    case PickerStyle::Menu: {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_menu = new QComboBox(this);
        m_menu->addItems(m_choices.labels);
        m_menu->setAccessibleName(accessibleName());
        // Focus given to the picker goes on to the combo box, which handles the keys.
        setFocusProxy(m_menu);
        layout->addWidget(m_menu);
        // activated is sent for the user's choices only, so setCurrentIndex in show() does not
        // come back into choose().
        connect(m_menu, &QComboBox::activated, this, [this](int index) { choose(index); });
        break;
    }
    case PickerStyle::Inline: {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(radioSpacing);
        m_radios = new QButtonGroup(this);
        for (qsizetype i = 0; i < m_choices.labels.size(); ++i) {
            auto* row = new RadioRow(m_choices.labels[i], this);
            // The button's id is its index in the labels; idClicked and the lookup in show() both
            // rely on this.
            m_radios->addButton(row, int(i));
            layout->addWidget(row);
        }
        // idClicked follows clicks, not setChecked, so showing a selection does not select it
        // again.
        connect(m_radios, &QButtonGroup::idClicked, this, [this](int index) { choose(index); });
        break;
    }
    case PickerStyle::Segmented:
        // This style has no child widgets, so the picker itself must take the focus to receive the
        // arrow keys.
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        break;
    }
    // Shows the initial selection, once the widgets of the style exist.
    sync();
}

// Indices outside the list are dropped, including the -1 that segmentAt gives for a click beside
// the track. Choosing the index already shown still calls select.
void DSPicker::choose(int index)
{
    if (index < 0 || index >= m_choices.labels.size())
        return;
    m_choices.select(index);
    // The binding changed, so the picker shows what it holds now.
    sync();
}

void DSPicker::sync()
{
    show(m_choices.selectedIndex ? m_choices.selectedIndex() : -1);
}

// Changes only the display and never calls select. An index of -1 clears the combo box, unchecks
// the radio rows or leaves the segments without a highlight.
void DSPicker::show(int index)
{
    m_shown = index;
    if (m_menu)
        m_menu->setCurrentIndex(index);
    if (m_radios) {
        // The group has no button for -1 or an index past the end, which leads to the branch that
        // unchecks the current one.
        if (QAbstractButton* button = m_radios->button(index)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = m_radios->checkedButton()) {
            // An exclusive group cannot uncheck its last button directly.
            m_radios->setExclusive(false);
            checked->setChecked(false);
            m_radios->setExclusive(true);
        }
    }
    update();
}

// All segments are equally wide, so the widest label sets the width for each. With a widest label
// of 50 and three choices this is (50 + 2 * 12) * 3 = 222.
QSize DSPicker::sizeHint() const
{
    if (m_style != PickerStyle::Segmented)
        return QWidget::sizeHint();
    qreal widest = 0;
    for (const QString& label : m_choices.labels)
        widest = std::max(widest, ui::measureText(label, segmentLabelStyle()).width());
    const qreal width = (widest + 2 * segmentPadding) * qreal(m_choices.labels.size());
    return QSize(int(std::ceil(width)), int(SegmentedPickerGeometry::height));
}

void DSPicker::paintEvent(QPaintEvent*)
{
    // The other styles are painted by their child widgets.
    if (m_style != PickerStyle::Segmented)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SegmentedPickerGeometry g = segmentedPickerGeometry(QSizeF(size()), int(m_choices.labels.size()));
    ui::fillRoundedRect(painter, g.track, SegmentedPickerGeometry::cornerRadius, ui::color(DSInput(), this));
    // m_shown can be -1 or lie past the last segment, as sync() does not check what the owner
    // returns.
    if (m_shown >= 0 && m_shown < g.segments.size()) {
        const qreal inset = SegmentedPickerGeometry::selectionInset;
        // Reducing the radius by the inset keeps the highlight's corners parallel to the track's.
        ui::fillRoundedRect(painter, g.segments[m_shown].adjusted(inset, inset, -inset, -inset),
                            SegmentedPickerGeometry::cornerRadius - inset, ui::color(DSWhite(), this));
    }
    const ui::TextStyle style = segmentLabelStyle();
    const QColor text = ui::color(style.color, this);
    for (qsizetype i = 0; i < g.segments.size(); ++i) {
        // Keeps 6 points free on each side, half of what sizeHint reserves, so a label has some
        // slack before it runs out of room.
        const QRectF box = g.segments[i].adjusted(segmentPadding / 2, 0, -segmentPadding / 2, 0);
        const ui::TextLayout layout(m_choices.labels[i], style, box.width(), box.height());
        layout.draw(painter, QPointF(box.left(), box.center().y() - layout.size().height() / 2), text);
    }
    // Drawn last so that the highlight cannot cover it, and inside the track's edge so that the
    // widget does not clip it.
    if (hasFocus()) {
        QPen ring(ui::color(DSBlack(), this), 1);
        ui::strokeRoundedRect(painter, g.track, SegmentedPickerGeometry::cornerRadius, ring,
                              ui::StrokeAlignment::Inside);
    }
}

// The choice is made on the press, not the release. The hit test rebuilds the geometry paintEvent
// uses, so clicks match what is drawn.
void DSPicker::mousePressEvent(QMouseEvent* event)
{
    if (m_style != PickerStyle::Segmented || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    choose(
        segmentedPickerGeometry(QSizeF(size()), int(m_choices.labels.size())).segmentAt(event->position()));
}

void DSPicker::keyPressEvent(QKeyEvent* event)
{
    if (m_style == PickerStyle::Segmented &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // The ends do not wrap around: with three choices, Right on index 2 stays at 2. With
        // nothing shown, either key chooses index 0.
        choose(std::clamp(m_shown + step, 0, int(m_choices.labels.size()) - 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kairu
