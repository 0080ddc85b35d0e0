#pragma once
// Integer arithmetic that stays inside the signed 32-bit range: sums, differences and
// products of positions and sizes come out exact where they fit and stop at the ends
// of the range where they would not, instead of overflowing.
#include <cmath>
#include <cstdint>
#include <limits>

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

constexpr int32_t ClampToInt32(int64_t v) {
  return v < kInt32Min ? kInt32Min : v > kInt32Max ? kInt32Max : int32_t(v);
}

// A floating-point value to the nearest end of the range when it lies beyond it; NaN
// gives 0. The fraction is cut off (as a conversion does).
inline int32_t ClampToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= double(kInt32Min)) return kInt32Min;
  if (v >= double(kInt32Max)) return kInt32Max;
  return int32_t(v);
}

constexpr int32_t AddClamped(int32_t a, int32_t b) { return ClampToInt32(int64_t(a) + b); }
constexpr int32_t SubClamped(int32_t a, int32_t b) { return ClampToInt32(int64_t(a) - b); }
constexpr int32_t MulClamped(int32_t a, int32_t b) { return ClampToInt32(int64_t(a) * b); }
