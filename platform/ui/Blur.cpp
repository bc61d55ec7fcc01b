#include "platform/ui/Blur.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kairu::ui {

namespace {

std::vector<float> gaussianKernel(double sigma)
{
    const int reach = int(std::ceil(3 * sigma));
    std::vector<float> kernel(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double weight = std::exp(-double(i * i) / (2 * sigma * sigma));
        kernel[size_t(i + reach)] = float(weight);
        sum += weight;
    }
    for (float& weight : kernel)
        weight = float(weight / sum);
    return kernel;
}

// One pass along rows of pixels of `Channels` floats each, tap by tap over the whole row: the same sums in
// the same order as pixel by pixel, in long runs the processor streams through.
template <int Channels>
void blurRows(const std::vector<float>& in, std::vector<float>& out, int width, int height,
              const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    const size_t length = size_t(Channels) * size_t(width);
    for (int line = 0; line < height; ++line) {
        const float* row = &in[size_t(line) * length];
        float* __restrict target = &out[size_t(line) * length];
        std::fill(target, target + length, 0.0f);
        for (int tap = -reach; tap <= reach; ++tap) {
            const float weight = kernel[size_t(tap + reach)];
            const size_t from = size_t(Channels) * size_t(std::max(0, -tap));
            const size_t to = size_t(Channels) * size_t(std::min(width, width - tap));
            // The tap's source pixels, lined up with the targets: a plain stride the compiler vectorises.
            const float* __restrict source = row + from + ptrdiff_t(Channels) * tap;
            float* __restrict into = target + from;
            for (size_t k = 0; k < to - from; ++k)
                into[k] += weight * source[k];
        }
    }
}

// The pass along columns, row by row: the same sums in the same order as a pass striding down the image a
// pixel at a time, but it reads whole rows in turn.
void blurColumns(const std::vector<float>& in, std::vector<float>& out, size_t row, int height,
                 const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    for (int i = 0; i < height; ++i) {
        float* __restrict target = &out[size_t(i) * row];
        std::fill(target, target + row, 0.0f);
        const int from = std::max(0, i - reach);
        const int to = std::min(height - 1, i + reach);
        for (int j = from; j <= to; ++j) {
            const float weight = kernel[size_t(j - i + reach)];
            const float* __restrict source = &in[size_t(j) * row];
            for (size_t k = 0; k < row; ++k)
                target[k] += weight * source[k];
        }
    }
}

int rounded(float value)
{
    return std::clamp(int(value + 0.5f), 0, 255);
}

} // namespace

int blurExtent(double radius)
{
    return radius > 0 ? int(std::ceil(3 * blurSigma(radius))) : 0;
}

void gaussianBlur(QImage& image, double sigmaPixels)
{
    if (sigmaPixels <= 0 || image.isNull())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> a(size_t(4 * width * height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float* pixel = &a[size_t(4 * (y * width + x))];
            pixel[0] = float(qAlpha(line[x]));
            pixel[1] = float(qRed(line[x]));
            pixel[2] = float(qGreen(line[x]));
            pixel[3] = float(qBlue(line[x]));
        }
    }
    const auto kernel = gaussianKernel(sigmaPixels);
    std::vector<float> b(a.size());
    blurRows<4>(a, b, width, height, kernel);
    blurColumns(b, a, size_t(4) * size_t(width), height, kernel);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* pixel = &a[size_t(4 * (y * width + x))];
            const int alpha = rounded(pixel[0]);
            // Rounding may leave a colour channel a step above its alpha; premultiplied pixels forbid that.
            line[x] = qRgba(std::min(rounded(pixel[1]), alpha), std::min(rounded(pixel[2]), alpha),
                            std::min(rounded(pixel[3]), alpha), alpha);
        }
    }
}

void gaussianBlurAlpha(QImage& mask, double sigmaPixels)
{
    if (sigmaPixels <= 0 || mask.isNull())
        return;
    mask.convertTo(QImage::Format_Alpha8);
    const int width = mask.width();
    const int height = mask.height();
    std::vector<float> a(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy(mask.constScanLine(y), mask.constScanLine(y) + width, &a[size_t(y) * size_t(width)]);
    const auto kernel = gaussianKernel(sigmaPixels);
    std::vector<float> b(a.size());
    blurRows<1>(a, b, width, height, kernel);
    blurColumns(b, a, size_t(width), height, kernel);
    for (int y = 0; y < height; ++y) {
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar(rounded(a[size_t(y) * size_t(width) + size_t(x)]));
    }
}

} // namespace kairu::ui
