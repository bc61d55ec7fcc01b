#pragma once

#include <QList>
#include <QVBoxLayout>

namespace kairu::ui {

// A vertical box layout that remembers its height for the last few widths it was asked, until its items
// change. The toolkit's box layout keeps one width only, and a pass asks several in turn (a preferred width
// for the size hint, the width given, the width beside a scroll bar): in a tree of nested columns each new
// width measured every row below again, once per level.
class HeightCachingColumn : public QVBoxLayout
{
public:
    static constexpr int widthsKept = 4;

    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    // Also forgets the heights of the columns nested in this one: a widget inside them that changed tells
    // only the widget's top layout.
    void invalidate() override;

private:
    struct Heights
    {
        int width = 0;
        int height = 0;
        int minimum = 0;
    };
    Heights measured(int width) const;

    mutable QList<Heights> m_heights;
    mutable bool m_measuring = false;
};

} // namespace kairu::ui
