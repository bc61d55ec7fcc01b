#include "platform/ui/Blur.h"

#include <QImage>
#include <QSysInfo>
#include <algorithm>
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

// Four floats worked on at once, where the optimiser would otherwise leave a loop scalar; a pixel's four
// channels fill them exactly.
using Lanes = float __attribute__((vector_size(16)));
constexpr size_t lanes = sizeof(Lanes) / sizeof(float);
using PixelBytes = uchar __attribute__((vector_size(4)));
using Words = int __attribute__((vector_size(16)));
using WordBytes = uchar __attribute__((vector_size(16)));

// One tap of the kernel: its weight and where it reads, on both sides of the centre or on the one inside the
// image (`second` is then null).
struct Tap
{
    float weight;
    const float* first;
    const float* second;
};

Lanes load(const float* from)
{
    Lanes value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

void store(float* into, Lanes value)
{
    std::memcpy(into, &value, sizeof value);
}

Lanes broadcast(float value)
{
    return Lanes{value, value, value, value};
}

// The sums of four runs of lanes from k on, each in a register of its own.
void convolveFour(float* __restrict into, const float* middle, float centre, const std::vector<Tap>& taps,
                  size_t k)
{
    const Lanes centres = broadcast(centre);
    const float* at = middle + k;
    Lanes a = centres * load(at), b = centres * load(at + lanes), c = centres * load(at + 2 * lanes),
          d = centres * load(at + 3 * lanes);
    for (const Tap& tap : taps) {
        const float* first = tap.first + k;
        Lanes ta = load(first), tb = load(first + lanes), tc = load(first + 2 * lanes),
              td = load(first + 3 * lanes);
        if (tap.second) {
            const float* second = tap.second + k;
            ta += load(second);
            tb += load(second + lanes);
            tc += load(second + 2 * lanes);
            td += load(second + 3 * lanes);
        }
        const Lanes weights = broadcast(tap.weight);
        a += weights * ta;
        b += weights * tb;
        c += weights * tc;
        d += weights * td;
    }
    store(into + k, a);
    store(into + k + lanes, b);
    store(into + k + 2 * lanes, c);
    store(into + k + 3 * lanes, d);
}

// into[k] = centre * middle[k] + the sum over `taps`, in order, of weight * (first[k] + second[k]), for every
// k below `count`. Each value is kept in registers through every tap instead of going back to memory after
// each, summed in the same order, so to the same bits; several runs of lanes at once, so each waits less
// for its own previous sum. Taps the same distance either side share one multiply.
void convolve(float* __restrict into, const float* middle, float centre, const std::vector<Tap>& taps,
              size_t count)
{
    size_t k = 0;
    for (; k + 4 * lanes <= count; k += 4 * lanes)
        convolveFour(into, middle, centre, taps, k);
    for (; k + lanes <= count; k += lanes) {
        Lanes sum = broadcast(centre) * load(middle + k);
        for (const Tap& tap : taps)
            sum += broadcast(tap.weight) *
                   (tap.second ? load(tap.first + k) + load(tap.second + k) : load(tap.first + k));
        store(into + k, sum);
    }
    for (; k < count; ++k) {
        float sum = centre * middle[k];
        for (const Tap& tap : taps)
            sum += tap.weight * (tap.second ? tap.first[k] + tap.second[k] : tap.first[k]);
        into[k] = sum;
    }
}

// The taps of `kernel` beyond its centre, in order: the one `tap` away reads `before(tap)` if it lies no
// further than `roomBefore` and `after(tap)` if no further than `roomAfter`; outside the image it reads
// nothing.
template <typename Before, typename After>
void gatherTaps(std::vector<Tap>& taps, const std::vector<float>& kernel, int roomBefore, int roomAfter,
                Before before, After after)
{
    taps.clear();
    const int reach = int(kernel.size() / 2);
    for (int tap = 1; tap <= reach; ++tap) {
        const float weight = kernel[size_t(reach + tap)];
        const bool hasBefore = tap <= roomBefore;
        const bool hasAfter = tap <= roomAfter;
        if (hasBefore && hasAfter)
            taps.push_back({weight, before(tap), after(tap)});
        else if (hasBefore)
            taps.push_back({weight, before(tap), nullptr});
        else if (hasAfter)
            taps.push_back({weight, after(tap), nullptr});
    }
}

// One pass along a row of `width` pixels of `channels` floats each. Beyond the row's ends a tap reads
// nothing; the pixels far enough from both ends go in one long run.
void blurRow(const float* row, float* target, int channels, int width, const std::vector<float>& kernel,
             std::vector<Tap>& taps)
{
    const int reach = int(kernel.size() / 2);
    const float centre = kernel[size_t(reach)];
    const auto at = [channels](int pixel) { return size_t(channels) * size_t(pixel); };
    const auto blurPixels = [&](int from, int to) {
        gatherTaps(
            taps, kernel, from, width - to, [&](int tap) { return row + at(from - tap); },
            [&](int tap) { return row + at(from + tap); });
        convolve(target + at(from), row + at(from), centre, taps, at(to - from));
    };
    const int insideFrom = std::min(reach, width);
    const int insideTo = std::max(insideFrom, width - reach);
    for (int x = 0; x < insideFrom; ++x)
        blurPixels(x, x + 1);
    if (insideTo > insideFrom)
        blurPixels(insideFrom, insideTo);
    for (int x = insideTo; x < width; ++x)
        blurPixels(x, x + 1);
}

// Blurs an image of `height` rows of `width` pixels of `channels` floats each. `read(y, into)` gives row y
// as floats, `write(y, from)` takes row y blurred (and may change it), and each row is written only after
// every row it depends on has been read, so the two may share the image. The rows blurred along their length
// wait in a ring of the kernel's height: a full-window picture needs a few hundred kilobytes of scratch
// instead of two planes of its own size, which the system would have to fault in at every frame of a
// transition.
template <typename Read, typename Write>
void blurStreaming(int channels, int width, int height, double sigmaPixels, Read read, Write write)
{
    const auto kernel = gaussianKernel(sigmaPixels);
    const int reach = int(kernel.size() / 2);
    const size_t length = size_t(channels) * size_t(width);
    const float centre = kernel[size_t(reach)];
    const int ring = std::min(height, 2 * reach + 1);
    // Every row of the scratch is written whole before it is read.
    auto scratch = std::make_unique_for_overwrite<float[]>(length * size_t(ring + 2));
    float* source = scratch.get();
    float* target = source + length;
    float* across = target + length;
    const auto acrossRow = [&](int y) { return across + size_t(y % ring) * length; };
    std::vector<Tap> taps;
    taps.reserve(size_t(reach));
    int loaded = 0;
    for (int i = 0; i < height; ++i) {
        for (; loaded < height && loaded <= i + reach; ++loaded) {
            read(loaded, source);
            blurRow(source, acrossRow(loaded), channels, width, kernel, taps);
        }
        // Along the column: the rows above and below, as far as the image goes.
        gatherTaps(
            taps, kernel, i, height - 1 - i, [&](int tap) { return acrossRow(i - tap); },
            [&](int tap) { return acrossRow(i + tap); });
        convolve(target, acrossRow(i), centre, taps, length);
        write(i, target);
    }
}

// Whether a blur of `sigmaPixels` would move no pixel by a step: the weight it takes off each pixel is too
// small to carry even the full range of a channel half a step, so every pixel rounds back to itself.
bool changesNothing(double sigmaPixels)
{
    const double centre = gaussianKernel(sigmaPixels)[size_t(std::ceil(3 * sigmaPixels))];
    return (1 - centre * centre) * 255 < 0.5;
}

// A channel's value rounded to a byte: the same as clamping the rounded integer, in a form the optimiser
// vectorises over a whole row.
uchar rounded(float value)
{
    return uchar(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Pixels are blurred as their four bytes lie in memory, so rows convert to and from floats in long runs.
constexpr size_t alphaByte = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
// Where a whole number's low byte lies in memory.
constexpr int lowByte = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0 : 3;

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
    blurStreaming(
        1, width, image.height(), sigmaPixels,
        [&](int y, float* into) {
            const uchar* bytes = image.constScanLine(y);
            for (int x = 0; x < width; ++x)
                into[x] = float(bytes[size_t(4) * size_t(x) + alphaByte]);
        },
        [&](int y, float* from) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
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
    const int width = image.width();
    blurStreaming(
        4, width, image.height(), sigmaPixels,
        [&](int y, float* into) {
            const uchar* bytes = image.constScanLine(y);
            for (size_t x = 0; x < size_t(width); ++x) {
                PixelBytes pixel;
                std::memcpy(&pixel, bytes + lanes * x, sizeof pixel);
                const Lanes channels = __builtin_convertvector(pixel, Lanes);
                std::memcpy(into + lanes * x, &channels, sizeof channels);
            }
        },
        [&](int y, float* from) {
            uchar* bytes = image.scanLine(y);
            for (size_t x = 0; x < size_t(width); ++x) {
                Lanes channels;
                std::memcpy(&channels, from + lanes * x, sizeof channels);
                // Rounding may leave a colour channel a step above its alpha; premultiplied pixels forbid
                // that. Rounding keeps order, so each channel is held to the alpha before it: the same.
                const float alpha = channels[alphaByte];
                const Lanes alphas = {alpha, alpha, alpha, alpha};
                channels = channels < alphas ? channels : alphas;
                // Rounded as `rounded` does, four at once.
                constexpr Lanes none{};
                constexpr Lanes full = {255, 255, 255, 255};
                channels += 0.5f;
                channels = channels > none ? channels : none;
                channels = channels < full ? channels : full;
                // Every value now fits a byte: the low byte of each whole number is the channel.
                const Words words = __builtin_convertvector(channels, Words);
                WordBytes wordBytes;
                std::memcpy(&wordBytes, &words, sizeof wordBytes);
                const PixelBytes pixel = __builtin_shufflevector(wordBytes, wordBytes, lowByte, lowByte + 4,
                                                                 lowByte + 8, lowByte + 12);
                std::memcpy(bytes + lanes * x, &pixel, sizeof pixel);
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
    const int width = mask.width();
    blurStreaming(
        1, width, mask.height(), sigmaPixels,
        [&](int y, float* into) { std::copy(mask.constScanLine(y), mask.constScanLine(y) + width, into); },
        [&](int y, float* from) { std::transform(from, from + width, mask.scanLine(y), rounded); });
}

} // namespace kairu::ui
