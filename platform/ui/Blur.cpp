#include "platform/ui/Blur.h"

#include <QImage>
#include <algorithm>
#include <cmath>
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

// One pass along rows (step 1) or columns (step = width) of four-channel pixels.
void blurPass(const std::vector<float>& in, std::vector<float>& out, int count, int length, int step,
              int lineStep, const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    for (int line = 0; line < count; ++line) {
        const int base = line * lineStep;
        for (int i = 0; i < length; ++i) {
            float sum[4] = {0, 0, 0, 0};
            const int from = std::max(0, i - reach);
            const int to = std::min(length - 1, i + reach);
            for (int j = from; j <= to; ++j) {
                const float weight = kernel[size_t(j - i + reach)];
                const float* pixel = &in[size_t(4 * (base + j * step))];
                for (int c = 0; c < 4; ++c)
                    sum[c] += weight * pixel[c];
            }
            float* target = &out[size_t(4 * (base + i * step))];
            std::copy(sum, sum + 4, target);
        }
    }
}

// The pass along columns, row by row: the same sums in the same order as blurPass() along columns, so the
// same pixels, but it reads whole rows in turn instead of striding down the image a pixel at a time.
void blurColumns(const std::vector<float>& in, std::vector<float>& out, int width, int height,
                 const std::vector<float>& kernel)
{
    const int reach = int(kernel.size() / 2);
    const size_t row = size_t(4 * width);
    for (int i = 0; i < height; ++i) {
        float* target = &out[size_t(i) * row];
        std::fill(target, target + row, 0.0f);
        const int from = std::max(0, i - reach);
        const int to = std::min(height - 1, i + reach);
        for (int j = from; j <= to; ++j) {
            const float weight = kernel[size_t(j - i + reach)];
            const float* source = &in[size_t(j) * row];
            for (size_t k = 0; k < row; ++k)
                target[k] += weight * source[k];
        }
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
    blurPass(a, b, height, width, 1, width, kernel);
    blurColumns(b, a, width, height, kernel);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* pixel = &a[size_t(4 * (y * width + x))];
            const auto channel = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
            const int alpha = channel(pixel[0]);
            // Rounding may leave a colour channel a step above its alpha; premultiplied pixels forbid that.
            line[x] = qRgba(std::min(channel(pixel[1]), alpha), std::min(channel(pixel[2]), alpha),
                            std::min(channel(pixel[3]), alpha), alpha);
        }
    }
}

} // namespace kairu::ui
