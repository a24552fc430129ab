#pragma once
// 32-bit integer arithmetic as the components do it: sums, differences and negation wrap, and
// truncation of a floating-point value toward zero saturates and maps NaN to 0. C++ leaves all
// of these undefined when done plainly.
#include <zo/rtl/HostMacrosBegin.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zo {

/// A 32-bit signed integer, as every coordinate and size is.
using Integer = std::int32_t;

/// The low 32 bits of AValue as a signed value.
inline Integer WrapToInteger(std::int64_t AValue) {
  return static_cast<Integer>(static_cast<std::uint32_t>(AValue));
}
/// A + B, wrapping.
inline Integer WrappingAdd(Integer A, Integer B) { return WrapToInteger(std::int64_t{A} + B); }
/// A - B, wrapping.
inline Integer WrappingSub(Integer A, Integer B) { return WrapToInteger(std::int64_t{A} - B); }
/// The negation of A, wrapping.
/// The most negative value stays itself.
inline Integer WrappingNeg(Integer A) { return WrapToInteger(-std::int64_t{A}); }

/// Whether AValue lies in the 32-bit signed range.
inline bool FitsInteger(std::int64_t AValue) {
  return AValue >= std::numeric_limits<Integer>::min() && AValue <= std::numeric_limits<Integer>::max();
}

/// Truncation toward zero, clamped to the target's range; NaN gives 0.
inline std::int64_t TruncToInt64(double AValue) {
  if (std::isnan(AValue)) return 0;
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  if (AValue >= Limit) return std::numeric_limits<std::int64_t>::max();
  if (AValue < -Limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(AValue);
}
/// TruncToInt64 for the 32-bit range: truncation toward zero, clamped; NaN gives 0.
inline Integer TruncToInteger(double AValue) {
  if (std::isnan(AValue)) return 0;
  if (AValue >= 2147483648.0) return std::numeric_limits<Integer>::max();
  if (AValue <= -2147483649.0) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(AValue);
}

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
