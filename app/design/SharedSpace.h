/*
 * Gives the app's gaps and sizes fixed names as compile-time constants, so they also work in
 * constant expressions.
 */
#pragma once

#include <QtGlobal>

// The spacing scale in points (1 point = 1 logical pixel): step sN is 4 × N, sN_5 half a step more; s32 is
// 120, not 128.
namespace kairu::SHARED_SPACE {

inline constexpr qreal s0 = 0;
// Half steps exist only below s3: 2, 6 and 10 points.
inline constexpr qreal s0_5 = 2;
inline constexpr qreal s1 = 4;
inline constexpr qreal s1_5 = 6;
inline constexpr qreal s2 = 8;
inline constexpr qreal s2_5 = 10;
inline constexpr qreal s3 = 12;
inline constexpr qreal s4 = 16;
inline constexpr qreal s5 = 20;
inline constexpr qreal s6 = 24;
inline constexpr qreal s7 = 28;
inline constexpr qreal s8 = 32;
inline constexpr qreal s9 = 36;
inline constexpr qreal s10 = 40;
inline constexpr qreal s11 = 44;
inline constexpr qreal s12 = 48;
// Steps run without a gap up to s12; from here some are left out, such as s13 and s44.
inline constexpr qreal s14 = 56;
inline constexpr qreal s16 = 64;
inline constexpr qreal s20 = 80;
inline constexpr qreal s24 = 96;
inline constexpr qreal s28 = 112;
inline constexpr qreal s32 = 120;
// Back on 4 × N, so the step from s32 is 24 points, while the one from s28 to s32 is 8.
inline constexpr qreal s36 = 144;
inline constexpr qreal s40 = 160;
inline constexpr qreal s48 = 192;
inline constexpr qreal s52 = 208;
inline constexpr qreal s56 = 224;
inline constexpr qreal s60 = 240;
inline constexpr qreal s64 = 256;
inline constexpr qreal s72 = 288;
inline constexpr qreal s80 = 320;
inline constexpr qreal s96 = 384;

} // namespace kairu::SHARED_SPACE
