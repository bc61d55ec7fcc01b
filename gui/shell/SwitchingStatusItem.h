#pragma once

#include "gui/shell/StatusItemView.h"

#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>

namespace kairu {

// The status item that shows the title beside the icon where the tray can, and the fallback item elsewhere:
// the preferred item while it is available, else a fallback made for the while, never both. Whatever the
// item was given is given again to the one that takes over.
class SwitchingStatusItem final : public StatusItemView
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<StatusItemView>()>;

    SwitchingStatusItem(std::unique_ptr<StatusItemView> preferred, Factory makeFallback,
                        QObject* parent = nullptr);
    ~SwitchingStatusItem() override;

    // The item that shows now: the preferred one or the fallback.
    StatusItemView& current() const { return m_fallback ? *m_fallback : *m_preferred; }

    bool isAvailable() const override { return current().isAvailable(); }
    void setImage(const QIcon& image) override;
    void setTitle(const QString& title) override;
    void setLength(std::optional<int> length) override;
    void setMenu(QMenu* menu) override;
    std::optional<QPoint> menuPosition() const override { return current().menuPosition(); }

private:
    void choose();
    void follow(StatusItemView& item);
    void replay(StatusItemView& item) const;

    std::unique_ptr<StatusItemView> m_preferred;
    Factory m_makeFallback;
    std::unique_ptr<StatusItemView> m_fallback;
    bool m_available = false;
    QIcon m_image;
    QString m_title;
    std::optional<int> m_length;
    QPointer<QMenu> m_menu;
};

} // namespace kairu
