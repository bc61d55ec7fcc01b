#pragma once

#include "app/input/RenderSuggestionVariant.h"
#include "platform/ui/NonActivatingPopover.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kairu {

// Shows the suggestion list of a field in one of the two ways every suggestion field uses: in a popover 320
// points wide hanging under the field, on the popover colour, or laid over the screen 38 points below the
// field's top, as wide as the field, on the background with rounded corners and a soft shadow, above the
// other overlays. Each is made when first shown; both go with the presenter.
class SuggestionPresenter final : public QObject
{
    Q_OBJECT

public:
    static constexpr int popoverWidth = 320;
    static constexpr int overlayDrop = 38; // the overlay's top below the field's top
    static constexpr int overlayZ = 1000;
    static constexpr double overlayShadowOpacity = 0.2;
    static constexpr double overlayShadowRadius = 20;

    // `content` (the list's host, hidden until first shown) is taken over once shown; the field outlives
    // the presenter.
    SuggestionPresenter(QWidget* field, QWidget* content, RenderSuggestionVariant variant);
    ~SuggestionPresenter() override;

    RenderSuggestionVariant variant() const { return m_variant; }
    // Presents the list or takes it away; nothing shows while the field is hidden.
    void setShown(bool shown);
    // Follows the field after it moved or changed size.
    void place();

    ui::NonActivatingPopover* popover() const { return m_popover.data(); }
    QWidget* overlay() const { return m_overlay.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_field;
    QPointer<QWidget> m_content;
    RenderSuggestionVariant m_variant;
    QPointer<ui::NonActivatingPopover> m_popover;
    QPointer<QWidget> m_overlay; // lives in the window's overlay host
    QPointer<QWidget> m_watchedWindow;
};

} // namespace kairu
