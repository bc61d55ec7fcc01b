#pragma once

class QImage;

namespace kairu::ui {

// The toolkit's blur radius is twice the Gaussian's standard deviation.
inline double blurSigma(double radius)
{
    return radius / 2;
}
// How far, in the same unit as `radius`, a blur spreads a sharp edge before it fades out.
int blurExtent(double radius);

// Blurs `image` in place with a Gaussian of `sigmaPixels`, treating everything outside as transparent.
// The image is converted to premultiplied ARGB32 first, so colours of transparent pixels never bleed.
void gaussianBlur(QImage& image, double sigmaPixels);
// The same blur of a coverage mask (made Format_Alpha8): a quarter of the work, for shapes of one colour,
// which are then tinted.
void gaussianBlurAlpha(QImage& mask, double sigmaPixels);

} // namespace kairu::ui
