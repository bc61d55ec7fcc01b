#include "gui/analytics/GradientColorTable.h"

#include <QLinearGradient>
#include <QRgba64>
#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kairu {

namespace {

constexpr int tableSize = gradientColorTableSize;

// A colour's four 16-bit channels, in the order QRgba64 keeps them.
#if defined(__SSE2__)
using StopChannels = __m128i;

StopChannels stopChannelsOf(QRgba64 colour)
{
    const quint64 bits = colour;
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&bits));
}
#else
using StopChannels = std::array<quint32, 4>;

StopChannels stopChannelsOf(QRgba64 colour)
{
    return {colour.red(), colour.green(), colour.blue(), colour.alpha()};
}
#endif

// `a` weighted by `weightA` of 256 plus `b` by `weightB`, each part rounded down on its own, as 8-bit ARGB
// rounded as QRgba64::toArgb32 rounds. Tables have a thousand of these each: all four channels at once where
// the processor can.
QRgb mix256(const StopChannels& a, quint32 weightA, const StopChannels& b, quint32 weightB)
{
#if defined(__SSE2__)
    // A channel times a weight of at most 256 takes 24 bits: its high and low 16 bits, shifted down by 8,
    // meet in 16 again, and the two parts' sum stays within 16.
    const auto weighted = [](__m128i channels, quint32 weight) {
        const __m128i factor = _mm_set1_epi16(short(weight));
        const __m128i low = _mm_mullo_epi16(channels, factor);
        const __m128i high = _mm_mulhi_epu16(channels, factor);
        return _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(low, 8));
    };
    const __m128i sum = _mm_add_epi16(weighted(a, weightA), weighted(b, weightB));
    // Rounded to 8 bits in 32-bit lanes, where adding the half cannot overflow; red and blue trade places.
    __m128i x = _mm_unpacklo_epi16(_mm_shufflelo_epi16(sum, _MM_SHUFFLE(3, 0, 1, 2)), _mm_setzero_si128());
    x = _mm_add_epi32(x, _mm_set1_epi32(128));
    x = _mm_srli_epi32(_mm_sub_epi32(x, _mm_srli_epi32(x, 8)), 8);
    x = _mm_packs_epi32(x, x);
    return QRgb(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
#else
    std::array<quint32, 4> eight{};
    for (size_t k = 0; k < 4; ++k) {
        const quint32 x = ((a[k] * weightA) >> 8) + ((b[k] * weightB) >> 8) + 128;
        eight[k] = (x - (x >> 8)) >> 8;
    }
    return (eight[3] << 24) | (eight[0] << 16) | (eight[1] << 8) | eight[2];
#endif
}

// Two stops: a straight run between their entries, stepped in 16.16 fixed point.
void twoStops(const QGradientStops& stops, QRgba64* table)
{
    QRgba64 first = stops[0].second.rgba64();
    QRgba64 second = stops[1].second.rgba64();
    double firstStop = stops[0].first;
    double secondStop = stops[1].first;
    if (secondStop < firstStop) {
        std::swap(first, second);
        std::swap(firstStop, secondStop);
    }
    first = first.premultiplied();
    second = second.premultiplied();
    const int firstIndex = qRound(firstStop * (tableSize - 1));
    const int secondIndex = qRound(secondStop * (tableSize - 1));
    uint channels[4] = {uint(first.red()) << 16, uint(first.green()) << 16, uint(first.blue()) << 16,
                        uint(first.alpha()) << 16};
    const uint ends[4] = {uint(second.red()) << 16, uint(second.green()) << 16, uint(second.blue()) << 16,
                          uint(second.alpha()) << 16};
    int i = 0;
    for (; i <= std::min(tableSize - 1, firstIndex); ++i)
        table[i] = first;
    if (i < secondIndex) {
        const double reciprocal = 1.0 / (secondIndex - firstIndex);
        int deltas[4];
        for (int c = 0; c < 4; ++c) {
            deltas[c] = qRound((double(ends[c]) - channels[c]) * reciprocal);
            channels[c] += 1u << 15;
        }
        for (; i < std::min(tableSize, secondIndex); ++i) {
            for (int c = 0; c < 4; ++c)
                channels[c] += uint(deltas[c]);
            table[i] = qRgba64(quint16(channels[0] >> 16), quint16(channels[1] >> 16),
                               quint16(channels[2] >> 16), quint16(channels[3] >> 16));
        }
    }
    for (; i < tableSize; ++i)
        table[i] = second;
}

// More stops: each entry weighs the two stops around its position in 256ths, the weight stepping along in
// floating point from entry to entry.
void manyStops(const QGradientStops& stops, QRgb* table)
{
    const qsizetype count = stops.size();
    const auto premultiplied = [&](qsizetype stop) { return stops[stop].second.rgba64().premultiplied(); };
    const double begin = stops[0].first;
    const double end = stops[count - 1].first;
    const double increment = 1 / double(tableSize);
    double position = 1.5 * increment;
    int at = 0;
    table[at++] = premultiplied(0).toArgb32();
    // The bounds on `at` hold for stops in 0 to 1, which a gradient keeps; they guard the table all the same.
    while (position <= begin && at < tableSize) {
        table[at] = table[at - 1];
        ++at;
        position += increment;
    }
    if (position < end && at < tableSize) {
        qsizetype stop = 0;
        while (position > stops[stop + 1].first)
            ++stop;
        StopChannels current = stopChannelsOf(premultiplied(stop));
        StopChannels next = stopChannelsOf(premultiplied(stop + 1));
        const auto scaleOf = [&](qsizetype from) {
            const double difference = stops[from + 1].first - stops[from].first;
            return difference == 0 ? 0.0 : 256 / difference;
        };
        double scale = scaleOf(stop);
        double t = (position - stops[stop].first) * scale;
        double step = increment * scale;
        while (true) {
            const int weight = qRound(t);
            table[at] = mix256(current, quint32(256 - weight), next, quint32(weight));
            ++at;
            position += increment;
            if (position >= end || at == tableSize)
                break;
            t += step;
            qsizetype skip = 0;
            while (position > stops[stop + skip + 1].first)
                ++skip;
            if (skip != 0) {
                stop += skip;
                current = skip == 1 ? next : stopChannelsOf(premultiplied(stop));
                next = stopChannelsOf(premultiplied(stop + 1));
                scale = scaleOf(stop);
                t = (position - stops[stop].first) * scale;
                step = increment * scale;
            }
        }
    }
    // The last entry is the last stop's colour even where the steps above reached it.
    const QRgb last = premultiplied(count - 1).toArgb32();
    while (at < tableSize - 1)
        table[at++] = last;
    table[tableSize - 1] = last;
}

} // namespace

std::vector<QRgb> gradientColorTable(const QGradientStops& stops)
{
    // The engine reads the stops a gradient keeps, which it has sorted and rid of equal positions.
    QLinearGradient gradient;
    gradient.setStops(stops);
    const QGradientStops kept = gradient.stops();
    std::vector<QRgb> table(tableSize);
    if (kept.size() == 1) {
        std::fill(table.begin(), table.end(), kept[0].second.rgba64().premultiplied().toArgb32());
    } else if (kept.size() == 2) {
        QRgba64 wide[tableSize];
        twoStops(kept, wide);
        for (int i = 0; i < tableSize; ++i)
            table[size_t(i)] = wide[i].toArgb32();
    } else {
        manyStops(kept, table.data());
    }
    return table;
}

} // namespace kairu
