/*
 * Draws the download card: a QR code with a soft shadow, two lines of text and a close button. The
 * layout places the code and the texts, while resizeEvent() places the shadow layer and the button
 * by hand. The shadow is painted by a separate layer under the code, which looks up the code's
 * position at each paint. Closing only changes the app state; the card does not hide itself.
 */
#include "gui/growth/ShowiOSDownloadView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/TextStyles.h"
#include "gui/design/XButton.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Paint.h"
#include "platform/ui/QrCode.h"
#include "platform/ui/Text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

using V = ShowiOSDownloadView;

// The code of the address, dark modules on white with the quiet zone a reader needs, in whole pixels per
// module so that no edge blurs; nothing when the address does not fit in a code.
class QrCode final : public QWidget
{
public:
    explicit QrCode(const QUrl& address) : m_code(ui::QrCode::encode(address.toEncoded()))
    {
        setFixedSize(V::codeSide, V::codeSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_code)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int modules = m_code->size() + 2 * ui::QrCode::quietZone;
        // Whole pixels per module, with the remainder split as a margin. With 29 modules and a
        // quiet zone of 4 there are 37 across: 120 / 37 gives 3 pixels, 111 in use, a margin of 4
        // and the first module at 4 + 12 = 16. Above 120 modules the division would give 0 and
        // nothing would be drawn, hence the minimum of 1.
        const int module = std::max(1, V::codeSide / modules);
        const QPoint origin((width() - modules * module) / 2 + ui::QrCode::quietZone * module,
                            (height() - modules * module) / 2 + ui::QrCode::quietZone * module);
        for (int y = 0; y < m_code->size(); ++y)
            for (int x = 0; x < m_code->size(); ++x)
                if (m_code->isDark(x, y))
                    painter.fillRect(QRect(origin + QPoint(x, y) * module, QSize(module, module)), Qt::black);
    }

private:
    std::optional<ui::QrCode> m_code;
};

// Paints the code's shadow beneath it, in the card's coordinates.
class Backing final : public QWidget
{
public:
    explicit Backing(QWidget* code) : m_code(code) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor shadow(Qt::black);
        shadow.setAlphaF(float(V::shadowOpacity));
        // The parent must be an ancestor of the code for this mapping. The result fits this
        // widget's own painter only because the layer covers the card from its top left corner.
        const QRectF frame(m_code->mapTo(parentWidget(), QPoint(0, 0)), m_code->size());
        ui::drawShadow(painter, frame, 0, {shadow, V::shadowRadius, {}});
    }

private:
    QWidget* m_code;
};

} // namespace

ShowiOSDownloadView::ShowiOSDownloadView(ui::Animator& animator, AppState& appState, const QUrl& address,
                                         QWidget* parent)
    : QWidget(parent), m_code(new QrCode(address)),
      m_title(new ui::Text(qtTrId("Download Kairu on iOS"),
                           centredTextStyle(CONSTANT::FONT_SIZE::LG, ui::FontWeight::bold, DSForeground()))),
      m_subtitle(new ui::Text(
          qtTrId("See your progress everywhere!"),
          centredTextStyle(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::regular, DSMutedForeground())))
{
    setObjectName(QStringLiteral("ShowiOSDownloadView"));
    setFixedSize(side, side);
    m_backing = new Backing(m_code);
    m_backing->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // Of the 240 points in height, 64 go to padding, 120 to the code and 20 to this gap, which
    // leaves 36 for the two texts.
    layout->setSpacing(spacing);
    layout->addStretch(1);
    layout->addWidget(m_code, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts);
    layout->addStretch(1);
    m_close = new XButton(animator,
                          {.radius = closeRadius,
                           .foregroundColor = DSMutedForeground(),
                           .backgroundColor = DSMuted(),
                           .action = [&appState] { appState.setShowiOSDownloadPopup(false); }},
                          this);
    // Keeps the shadow under the code and the texts, whatever order the children were added in.
    m_backing->lower();
}

void ShowiOSDownloadView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backing->setGeometry(rect());
    // The button is outside the layout, and closeRadius serves as its full side: x is 240 - 12 -
    // 24 = 204, so it ends 12 points before the right edge.
    m_close->setGeometry(QRect(QPoint(width() - closePadding - int(closeRadius), closePadding),
                               QSize(int(closeRadius), int(closeRadius))));
    m_close->raise();
}

} // namespace kairu
