#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

class QMenu;

namespace kairu {

// The app's item in the desktop's tray: an image, a title, a menu. How much of it a desktop shows is the
// implementation's business: an item may show the title beside the image, or only as its tooltip.
class StatusItemView : public QObject
{
    Q_OBJECT

public:
    // Fixed width of an item that shows the image alone.
    static constexpr int imageOnlyLength = 22;

    using QObject::QObject;

    // Whether a tray shows the item now.
    virtual bool isAvailable() const = 0;
    virtual void setImage(const QIcon& image) = 0;
    virtual void setTitle(const QString& title) = 0;
    // A fixed width in points, or none: as wide as image and title.
    virtual void setLength(std::optional<int> length) = 0;
    // The menu the tray opens from the item; it outlives the view.
    virtual void setMenu(QMenu* menu) = 0;
    // Where the app may open the menu itself when the item is activated (the pointer); none where only the
    // tray host can place a menu (Wayland), which then opens the menu itself.
    virtual std::optional<QPoint> menuPosition() const = 0;

Q_SIGNALS:
    // The item was clicked (its primary action).
    void activated();
    void availabilityChanged(bool available);
};

// No tray: nothing is shown and nothing is activated.
class NullStatusItemView final : public StatusItemView
{
    Q_OBJECT

public:
    using StatusItemView::StatusItemView;
    bool isAvailable() const override { return false; }
    void setImage(const QIcon&) override {}
    void setTitle(const QString&) override {}
    void setLength(std::optional<int>) override {}
    void setMenu(QMenu*) override {}
    std::optional<QPoint> menuPosition() const override { return std::nullopt; }
};

// Remembers what it was given, for tests; its availability and menu position are set by the test.
class RecordingStatusItemView final : public StatusItemView
{
    Q_OBJECT

public:
    using StatusItemView::StatusItemView;
    bool isAvailable() const override { return available; }
    void setImage(const QIcon& icon) override
    {
        image = icon;
        ++imageCount;
    }
    void setTitle(const QString& text) override
    {
        title = text;
        ++titleCount;
    }
    void setLength(std::optional<int> value) override { length = value; }
    void setMenu(QMenu* value) override { menu = value; }
    std::optional<QPoint> menuPosition() const override { return position; }

    // The tray comes or goes.
    void setAvailable(bool value)
    {
        available = value;
        Q_EMIT availabilityChanged(value);
    }

    bool available = true;
    QIcon image;
    int imageCount = 0;
    QString title;
    int titleCount = 0;
    std::optional<int> length;
    QMenu* menu = nullptr;
    std::optional<QPoint> position = QPoint(100, 10);
};

} // namespace kairu
