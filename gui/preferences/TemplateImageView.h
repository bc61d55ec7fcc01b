#pragma once

#include "app/design/ImageResource.h"
#include "platform/color/NamedColor.h"

#include <QWidget>

namespace kairu {

// A catalogue image drawn as a template in one named colour, at a fixed square size.
class TemplateImageView final : public QWidget
{
    Q_OBJECT

public:
    TemplateImageView(ImageResource image, ui::NamedColor tint, int size, QWidget* parent = nullptr);

    const ImageResource& image() const { return m_image; }
    const ui::NamedColor& tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageResource m_image;
    ui::NamedColor m_tint;
};

} // namespace kairu
