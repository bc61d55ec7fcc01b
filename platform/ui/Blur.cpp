#include "platform/ui/Blur.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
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

// into[k] += weight * (the sum of every source's k-th value) for every k below `count`, four lanes at a time,
// where the optimiser would otherwise leave the loop scalar. Two sources are two taps of the kernel, which is
// symmetric, for one multiply.
template <size_t Sources>
void accumulate(float* __restrict into, const std::array<const float*, Sources>& sources, float weight,
                size_t count)
{
    using Lanes = float __attribute__((vector_size(16)));
    constexpr size_t lanes = sizeof(Lanes) / sizeof(float);
    const Lanes weights = {weight, weight, weight, weight};
    size_t k = 0;
    for (; k + lanes <= count; k += lanes) {
        Lanes total{};
        for (const float* source : sources) {
            Lanes from;
            std::memcpy(&from, source + k, sizeof from);
            total += from;
        }
        Lanes sum;
        std::memcpy(&sum, into + k, sizeof sum);
        sum += weights * total;
        std::memcpy(into + k, &sum, sizeof sum);
    }
    for (; k < count; ++k) {
        float total = 0;
        for (const float* source : sources)
            total += source[k];
        into[k] += weight * total;
    }
}

void accumulate(float* into, const float* source, float weight, size_t count)
{
    accumulate<1>(into, {source}, weight, count);
}

void accumulatePair(float* into, const float* a, const float* b, float weight, size_t count)
{
    accumulate<2>(into, {a, b}, weight, count);
}

// One pass along rows of pixels of `channels` floats each, tap by tap over the whole row, in long runs the
// processor streams through. Taps the same distance either side share one multiply; beyond the row's ends
// a tap reads nothing.
void blurRows(const float* in, float* out, int channels, int width, int height,
              const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    const size_t length = size_t(channels) * size_t(width);
    const auto at = [channels](int pixel) { return size_t(channels) * size_t(pixel); };
    for (int line = 0; line < height; ++line) {
        const float* row = in + size_t(line) * length;
        float* target = out + size_t(line) * length;
        for (size_t k = 0; k < length; ++k)
            target[k] = kernel[size_t(reach)] * row[k];
        for (int tap = 1; tap <= std::min(reach, width - 1); ++tap) {
            const float weight = kernel[size_t(reach + tap)];
            // Pixels with both neighbours `tap` away inside the row, then those with only the one after or
            // only the one before.
            const int both = std::max(0, width - 2 * tap);
            if (both > 0)
                accumulatePair(target + at(tap), row, row + at(2 * tap), weight, at(both));
            const int afterOnly = std::min(tap, width - tap);
            accumulate(target, row + at(tap), weight, at(afterOnly));
            const int beforeFrom = std::max(tap, width - tap);
            accumulate(target + at(beforeFrom), row + at(beforeFrom - tap), weight, at(width - beforeFrom));
        }
    }
}

// The pass along columns, row by row: it reads whole rows in turn where striding down the image a pixel at
// a time would not. Rows the same distance above and below share one multiply.
void blurColumns(const float* in, float* out, size_t row, int height, const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    for (int i = 0; i < height; ++i) {
        float* target = out + size_t(i) * row;
        const float* middle = in + size_t(i) * row;
        for (size_t k = 0; k < row; ++k)
            target[k] = kernel[size_t(reach)] * middle[k];
        for (int tap = 1; tap <= reach; ++tap) {
            const float weight = kernel[size_t(reach + tap)];
            const bool above = i - tap >= 0;
            const bool below = i + tap < height;
            if (above && below)
                accumulatePair(target, in + size_t(i - tap) * row, in + size_t(i + tap) * row, weight, row);
            else if (above)
                accumulate(target, in + size_t(i - tap) * row, weight, row);
            else if (below)
                accumulate(target, in + size_t(i + tap) * row, weight, row);
            else
                break;
        }
    }
}

// Blurs `plane`, rows of `width` pixels of `channels` floats each, in place.
void blurPlane(std::unique_ptr<float[]>& plane, int channels, int width, int height, double sigmaPixels)
{
    const auto kernel = gaussianKernel(sigmaPixels);
    // Both buffers are written whole before they are read.
    auto across = std::make_unique_for_overwrite<float[]>(size_t(channels) * size_t(width) * size_t(height));
    blurRows(plane.get(), across.get(), channels, width, height, kernel);
    blurColumns(across.get(), plane.get(), size_t(channels) * size_t(width), height, kernel);
}

int rounded(float value)
{
    return std::clamp(int(value + 0.5f), 0, 255);
}

// Whether every pixel is black at some alpha, as shadows and glows are drawn: their colour channels stay
// zero through the blur, so blurring the alpha alone gives the same pixels.
bool onlyBlack(const QImage& image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb colours = 0;
        for (int x = 0; x < width; ++x)
            colours |= line[x];
        if (colours & 0x00ffffffu)
            return false;
    }
    return true;
}

void blurBlack(QImage& image, double sigmaPixels)
{
    const int width = image.width();
    const int height = image.height();
    auto alpha = std::make_unique_for_overwrite<float[]>(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* into = &alpha[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            into[x] = float(qAlpha(line[x]));
    }
    blurPlane(alpha, 1, width, height, sigmaPixels);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float* from = &alpha[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, rounded(from[x]));
    }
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
    if (onlyBlack(image)) {
        blurBlack(image, sigmaPixels);
        return;
    }
    const int width = image.width();
    const int height = image.height();
    auto a = std::make_unique_for_overwrite<float[]>(size_t(4) * size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float* pixel = &a[size_t(4) * (size_t(y) * size_t(width) + size_t(x))];
            pixel[0] = float(qAlpha(line[x]));
            pixel[1] = float(qRed(line[x]));
            pixel[2] = float(qGreen(line[x]));
            pixel[3] = float(qBlue(line[x]));
        }
    }
    blurPlane(a, 4, width, height, sigmaPixels);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* pixel = &a[size_t(4) * (size_t(y) * size_t(width) + size_t(x))];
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
    auto a = std::make_unique_for_overwrite<float[]>(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy(mask.constScanLine(y), mask.constScanLine(y) + width, &a[size_t(y) * size_t(width)]);
    blurPlane(a, 1, width, height, sigmaPixels);
    for (int y = 0; y < height; ++y) {
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar(rounded(a[size_t(y) * size_t(width) + size_t(x)]));
    }
}

} // namespace kairu::ui
