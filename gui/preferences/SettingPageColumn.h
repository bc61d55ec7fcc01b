#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kairu {

// The column of a settings page, its header and its footer: at most 520 points wide (margins included),
// centred in whatever width it is given, 32 points in from its sides and `verticalPadding` from its top and
// bottom, its views 40 points apart and leading-aligned.
class SettingPageColumn : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 520;
    static constexpr int sidePadding = 32;
    static constexpr int spacing = 40;

    // Takes ownership of the views.
    SettingPageColumn(const QList<QWidget*>& views, int verticalPadding, QWidget* parent = nullptr);

    int verticalPadding() const { return m_verticalPadding; }
    // The column with its margins, in this widget's coordinates.
    QRect columnRect() const;
    // Lays the column out again, e.g. after what it shows changed its size.
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();

    int m_verticalPadding;
    QWidget* m_column;
    QVBoxLayout* m_layout;
};

// Where the column goes in a frame `width` wide: all of it up to 520 points, centred.
QRect settingPageColumnRect(int width, int height);

} // namespace kairu
