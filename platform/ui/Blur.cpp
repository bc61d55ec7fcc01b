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

// One pass along a row of `width` pixels of `channels` floats each, tap by tap over the whole row, in long
// runs the processor streams through. Taps the same distance either side share one multiply; beyond the
// row's ends a tap reads nothing.
void blurRow(const float* row, float* target, int channels, int width, const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    const size_t length = size_t(channels) * size_t(width);
    const auto at = [channels](int pixel) { return size_t(channels) * size_t(pixel); };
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

// Blurs an image of `height` rows of `width` pixels of `channels` floats each. `read(y, into)` gives row y
// as floats, `write(y, from)` takes row y blurred, and each row is written only after every row it depends
// on has been read, so the two may share the image. The rows blurred along their length wait in a ring of
// the kernel's height: a full-window picture needs a few hundred kilobytes of scratch instead of two planes
// of its own size, which the system would have to fault in at every frame of a transition.
template <typename Read, typename Write>
void blurStreaming(int channels, int width, int height, double sigmaPixels, Read read, Write write)
{
    const auto kernel = gaussianKernel(sigmaPixels);
    const int reach = int(kernel.size() / 2);
    const size_t length = size_t(channels) * size_t(width);
    const int ring = std::min(height, 2 * reach + 1);
    // Every row of the scratch is written whole before it is read.
    auto scratch = std::make_unique_for_overwrite<float[]>(length * size_t(ring + 2));
    float* source = scratch.get();
    float* target = source + length;
    float* across = target + length;
    const auto acrossRow = [&](int y) { return across + size_t(y % ring) * length; };
    int loaded = 0;
    for (int i = 0; i < height; ++i) {
        for (; loaded < height && loaded <= i + reach; ++loaded) {
            read(loaded, source);
            blurRow(source, acrossRow(loaded), channels, width, kernel);
        }
        // Along the column: rows the same distance above and below share one multiply.
        const float* middle = acrossRow(i);
        for (size_t k = 0; k < length; ++k)
            target[k] = kernel[size_t(reach)] * middle[k];
        for (int tap = 1; tap <= reach; ++tap) {
            const float weight = kernel[size_t(reach + tap)];
            const bool above = i - tap >= 0;
            const bool below = i + tap < height;
            if (above && below)
                accumulatePair(target, acrossRow(i - tap), acrossRow(i + tap), weight, length);
            else if (above)
                accumulate(target, acrossRow(i - tap), weight, length);
            else if (below)
                accumulate(target, acrossRow(i + tap), weight, length);
            else
                break;
        }
        write(i, static_cast<const float*>(target));
    }
}

// Whether a blur of `sigmaPixels` would move no pixel by a step: the weight it takes off each pixel is too
// small to carry even the full range of a channel half a step, so every pixel rounds back to itself.
bool changesNothing(double sigmaPixels)
{
    const double centre = gaussianKernel(sigmaPixels)[size_t(std::ceil(3 * sigmaPixels))];
    return (1 - centre * centre) * 255 < 0.5;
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
    blurStreaming(
        1, image.width(), image.height(), sigmaPixels,
        [&](int y, float* into) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                into[x] = float(qAlpha(line[x]));
        },
        [&](int y, const float* from) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgba(0, 0, 0, rounded(from[x]));
        });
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
    if (changesNothing(sigmaPixels))
        return;
    if (onlyBlack(image)) {
        blurBlack(image, sigmaPixels);
        return;
    }
    blurStreaming(
        4, image.width(), image.height(), sigmaPixels,
        [&](int y, float* into) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                float* pixel = into + size_t(4) * size_t(x);
                pixel[0] = float(qAlpha(line[x]));
                pixel[1] = float(qRed(line[x]));
                pixel[2] = float(qGreen(line[x]));
                pixel[3] = float(qBlue(line[x]));
            }
        },
        [&](int y, const float* from) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const float* pixel = from + size_t(4) * size_t(x);
                const int alpha = rounded(pixel[0]);
                // Rounding may leave a colour channel a step above its alpha; premultiplied pixels forbid
                // that.
                line[x] = qRgba(std::min(rounded(pixel[1]), alpha), std::min(rounded(pixel[2]), alpha),
                                std::min(rounded(pixel[3]), alpha), alpha);
            }
        });
}

void gaussianBlurAlpha(QImage& mask, double sigmaPixels)
{
    if (sigmaPixels <= 0 || mask.isNull())
        return;
    mask.convertTo(QImage::Format_Alpha8);
    if (changesNothing(sigmaPixels))
        return;
    blurStreaming(
        1, mask.width(), mask.height(), sigmaPixels,
        [&](int y, float* into) {
            std::copy(mask.constScanLine(y), mask.constScanLine(y) + mask.width(), into);
        },
        [&](int y, const float* from) {
            uchar* line = mask.scanLine(y);
            for (int x = 0; x < mask.width(); ++x)
                line[x] = uchar(rounded(from[x]));
        });
}

} // namespace kairu::ui
