#include "gui/analytics/BarCoverageRasterizer.h"

#include "gui/analytics/GradientRows.h"

#include <QImage>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kairu {

namespace {

// `colour` (premultiplied) over `coverage` of a pixel, as the raster engine scales a colour by a coverage.
QRgb covered(QRgb colour, int coverage)
{
    if (coverage >= 255)
        return colour;
    quint32 t = (colour & 0xff00ff) * quint32(coverage);
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 x = ((colour >> 8) & 0xff00ff) * quint32(coverage);
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// A share of a pixel as the 8 bits the engine scales colours by.
int eighthBits(double share)
{
    return int(std::clamp(share, 0.0, 1.0) * 255 + 0.5);
}

// How much of device column (`horizontal`) or row `at` a device rectangle covers.
double shareOf(const QRectF& shape, int at, bool horizontal)
{
    return horizontal ? std::min(shape.right(), at + 1.0) - std::max(shape.left(), double(at))
                      : std::min(shape.bottom(), at + 1.0) - std::max(shape.top(), double(at));
}

// `colour` (premultiplied) blended over `under` as the engine blends an image's pixel over another.
QRgb blendOver(QRgb colour, QRgb under)
{
    const int alpha = qAlpha(colour);
    if (alpha == 255 || colour == 0)
        return alpha == 255 ? colour : under;
    return colour + covered(under, 255 - alpha);
}

} // namespace

// The coverages of one row of a bar's pixels, one for each. Where the processor can, they are also kept
// spread over the channels of pixel pairs, and rows blend two pixels at a time with the very arithmetic of
// `covered` and `blendOver`: a bar of a year's chart has hundreds of rows of two or three pixels.
class BarCoverageRasterizer::RowCoverage
{
public:
    // `padded`: the pixel past an odd number of them lies in the image too, so a pair may take it in at no
    // coverage, which leaves it as it is.
    void assign(const std::vector<int>& coverage, bool padded)
    {
        m_coverage = coverage;
#if defined(__SSE2__)
        const size_t count = m_coverage.size();
        m_pairs.clear();
        for (size_t x = 0; x + 1 < count || (padded && x < count); x += 2)
            m_pairs.push_back(
                _mm_unpacklo_epi64(_mm_set1_epi16(short(m_coverage[x])),
                                   _mm_set1_epi16(short(x + 1 < count ? m_coverage[x + 1] : 0))));
#else
        Q_UNUSED(padded);
#endif
    }

    // `colour` over `row`'s pixels, over what is there.
    void blend(QRgb* row, QRgb colour) const
    {
        size_t x = 0;
#if defined(__SSE2__)
        const __m128i wide = widened(colour);
        for (const __m128i& coverage : m_pairs) {
            blendPair(row + x, wide, coverage);
            x += 2;
        }
#endif
        for (; x < m_coverage.size(); ++x)
            row[x] = blendOver(covered(colour, m_coverage[x]), row[x]);
    }

    // `colourAt(y)` over the pixels of each row from `from` to `to`, the first of them at `first`, each
    // row's `stride` bytes past the one above. The rows of a bar mostly take one or two pairs of pixels,
    // which are kept at hand for all of them.
    template <typename ColourAt>
    void blendRows(uchar* first, qsizetype stride, int from, int to, const ColourAt& colourAt) const
    {
#if defined(__SSE2__)
        if (m_pairs.size() * 2 >= m_coverage.size()) {
            if (m_pairs.size() == 1) {
                const __m128i coverage = m_pairs[0];
                for (int y = from; y <= to; ++y, first += stride)
                    blendPair(reinterpret_cast<QRgb*>(first), widened(colourAt(y)), coverage);
                return;
            }
            if (m_pairs.size() == 2) {
                const __m128i left = m_pairs[0];
                const __m128i right = m_pairs[1];
                for (int y = from; y <= to; ++y, first += stride) {
                    const __m128i wide = widened(colourAt(y));
                    blendPair(reinterpret_cast<QRgb*>(first), wide, left);
                    blendPair(reinterpret_cast<QRgb*>(first) + 2, wide, right);
                }
                return;
            }
        }
#endif
        for (int y = from; y <= to; ++y, first += stride)
            blend(reinterpret_cast<QRgb*>(first), colourAt(y));
    }

private:
#if defined(__SSE2__)
    // Each 16-bit channel times its factor, rounded to 8 bits as `covered` rounds; product and sum stay
    // within 16 bits.
    static __m128i scaled(__m128i channels, __m128i factors)
    {
        const __m128i product = _mm_mullo_epi16(channels, factors);
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
    }

    // A colour's channels, 16 bits each, for two pixels.
    static __m128i widened(QRgb colour)
    {
        return _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), _mm_setzero_si128());
    }

    // `wide` over `coverage` of the two pixels at `at`, blended over them.
    static void blendPair(QRgb* at, __m128i wide, __m128i coverage)
    {
        auto* pixels = reinterpret_cast<__m128i*>(at);
        const __m128i shown = scaled(wide, coverage);
        const __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(shown, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(pixels), _mm_setzero_si128());
        const __m128i blended =
            _mm_add_epi16(shown, scaled(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
        _mm_storel_epi64(pixels, _mm_packus_epi16(blended, blended));
    }

    std::vector<__m128i> m_pairs;
#endif
    std::vector<int> m_coverage;
};

// What one bar's rows are worked out in, kept from bar to bar for its memory.
struct BarCoverageRasterizer::Rows
{
    std::vector<double> columnShares;
    std::vector<int> coverage;
    RowCoverage whole;
    RowCoverage edge;
};

BarCoverageRasterizer::BarCoverageRasterizer(QImage& target, QPoint origin)
    : m_bits(target.bits()), m_stride(target.bytesPerLine()), m_bounds(origin, target.size()),
      m_rows(std::make_unique<Rows>())
{
}

BarCoverageRasterizer::~BarCoverageRasterizer() = default;

QRgb* BarCoverageRasterizer::line(int y) const
{
    return reinterpret_cast<QRgb*>(m_bits + (y - m_bounds.top()) * m_stride) - m_bounds.left();
}

void BarCoverageRasterizer::clear(const QRect& pixels)
{
    const QRect area = pixels & m_bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(line(y) + area.left(), area.width(), QRgb(0));
}

void BarCoverageRasterizer::writeBarsOfOneHeight(const QList<QRectF>& bars, QRgb colour)
{
    // All the bars share their rows: one row of all of them is made once and copied down, and only a partly
    // covered top or bottom row is worked out pixel by pixel.
    QRect pixels;
    for (const QRectF& bar : bars)
        pixels |= bar.toAlignedRect();
    pixels &= m_bounds;
    if (pixels.isEmpty())
        return;
    const int left = pixels.left();
    std::vector<double> shares(size_t(pixels.width()), 0.0);
    for (const QRectF& bar : bars) {
        const QRect columns = bar.toAlignedRect() & pixels;
        for (int x = columns.left(); x <= columns.right(); ++x)
            shares[size_t(x - left)] = shareOf(bar, x, true);
    }
    std::vector<QRgb> fullRow(shares.size());
    for (size_t x = 0; x < shares.size(); ++x)
        fullRow[x] = shares[x] > 0 ? covered(colour, eighthBits(shares[x])) : 0;
    const QRectF& first = bars.first();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        QRgb* row = line(y) + left;
        const double rowShare = shareOf(first, y, false);
        if (rowShare >= 1) {
            std::copy(fullRow.begin(), fullRow.end(), row);
            continue;
        }
        for (size_t x = 0; x < shares.size(); ++x)
            row[x] = shares[x] > 0 ? covered(colour, eighthBits(shares[x] * rowShare)) : 0;
    }
}

void BarCoverageRasterizer::blendBar(const QRectF& bar, const GradientRows& gradient,
                                     const std::vector<QRgb>& table)
{
    const QRect pixels = bar.toAlignedRect() & m_bounds;
    if (pixels.isEmpty())
        return;
    Rows& rows = *m_rows;
    const int left = pixels.left();
    const int width = pixels.width();
    // A pair of pixels may reach one past the bar while that pixel is in the target.
    const bool padded = left + width < m_bounds.left() + m_bounds.width();
    rows.columnShares.resize(size_t(width));
    rows.coverage.resize(size_t(width));
    for (int x = 0; x < width; ++x) {
        rows.columnShares[size_t(x)] = shareOf(bar, left + x, true);
        rows.coverage[size_t(x)] = eighthBits(rows.columnShares[size_t(x)]);
    }
    rows.whole.assign(rows.coverage, padded);
    // The first and the last row may be covered in part; the rows between are whole.
    int from = pixels.top();
    int to = pixels.bottom();
    const auto edgeRow = [&](int y) {
        const double rowShare = shareOf(bar, y, false);
        if (rowShare >= 1)
            return false;
        for (int x = 0; x < width; ++x)
            rows.coverage[size_t(x)] = eighthBits(rows.columnShares[size_t(x)] * rowShare);
        rows.edge.assign(rows.coverage, padded);
        rows.edge.blend(line(y) + left, gradient.colour(table, y));
        return true;
    };
    if (edgeRow(from))
        ++from;
    if (to >= from && edgeRow(to))
        --to;
    if (from <= to)
        rows.whole.blendRows(reinterpret_cast<uchar*>(line(from) + left), m_stride, from, to,
                             [&](int y) { return gradient.colour(table, y); });
}

} // namespace kairu
