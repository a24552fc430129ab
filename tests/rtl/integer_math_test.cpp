// The one place that wraps, narrows and truncates 32-bit component arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <zo/rtl/IntegerMath.h>

using namespace zo;

namespace {

// Integer is 32 bits wide, so the expected values below are those of two's complement arithmetic
// modulo 2^32.
constexpr Integer Max = std::numeric_limits<Integer>::max();
constexpr Integer Min = std::numeric_limits<Integer>::min();
// One more than Max. The shifted operand is already 64 bits wide, because 2^31 as a positive
// number does not fit an Integer.
constexpr std::int64_t TwoTo31 = std::int64_t{1} << 31;

TEST(IntegerMath, WrappingAtTheEdges) {
  struct Case { Integer A, B, Sum, Difference; };
  // Max + Max is 2^32 - 2 and wraps to -2; Max - Min is 2^32 - 1 and wraps to -1; 0 - Min is 2^31
  // and wraps back to Min.
  for (const Case& c : {Case{Max, 1, Min, Max - 1}, Case{Min, -1, Max, Min + 1}, Case{Min, 1, Min + 1, Max},
                        Case{Max, Max, -2, 0}, Case{Min, Min, 0, 0}, Case{Max, Min, -1, -1}, Case{0, Min, Min, Min},
                        Case{-5, 7, 2, -12}}) {
    SCOPED_TRACE(testing::Message() << c.A << ", " << c.B);
    EXPECT_EQ(WrappingAdd(c.A, c.B), c.Sum);
    EXPECT_EQ(WrappingSub(c.A, c.B), c.Difference);
  }
  struct Narrowing { std::int64_t Value; Integer Wrapped; bool Fits; };
  // The last row is 2^32 + 3, whose low 32 bits are 3: a harmless-looking result, so only
  // FitsInteger tells that something was lost.
  for (const Narrowing& c : {Narrowing{TwoTo31, Min, false}, Narrowing{-TwoTo31, Min, true},
                             Narrowing{TwoTo31 - 1, Max, true}, Narrowing{-TwoTo31 - 1, Max, false},
                             Narrowing{TwoTo31 * 2 + 3, 3, false}}) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(WrapToInteger(c.Value), c.Wrapped);
    EXPECT_EQ(FitsInteger(c.Value), c.Fits);
  }
  // Min has no positive counterpart: its negation, 2^31, wraps to Min again.
  EXPECT_EQ(WrappingNeg(Min), Min);
  EXPECT_EQ(WrappingNeg(Max), Min + 1);
  EXPECT_EQ(WrappingNeg(0), 0);
}

TEST(IntegerMath, TruncationTowardZeroSaturates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double Value; Integer AsInteger; std::int64_t AsInt64; };
  // The fraction goes before the range counts: 2147483647.9 becomes Max and -2147483648.9 becomes
  // Min without saturating. 9223372036854775808.0 is 2^63, one past INT64_MAX, which a double
  // cannot hold exactly.
  for (const Case& c : {Case{nan, 0, 0}, Case{inf, Max, INT64_MAX}, Case{-inf, Min, INT64_MIN},
                        Case{2.9, 2, 2}, Case{-2.9, -2, -2}, Case{2147483647.9, Max, Max},
                        Case{2147483648.0, Max, TwoTo31}, Case{-2147483648.9, Min, -TwoTo31},
                        Case{-2147483649.0, Min, -TwoTo31 - 1}, Case{1e300, Max, INT64_MAX},
                        Case{-1e300, Min, INT64_MIN}, Case{9223372036854775808.0, Max, INT64_MAX}}) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(TruncToInteger(c.Value), c.AsInteger);
    EXPECT_EQ(TruncToInt64(c.Value), c.AsInt64);
  }
}

}  // namespace
