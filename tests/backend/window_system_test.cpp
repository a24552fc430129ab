// What the backends share: cursor shapes and the window size check.
#include <gtest/gtest.h>

#include <zo/backend/WindowSystem.h>
#include <zo/rtl/SysUtils.h>

using namespace zo;

using namespace backend;

namespace {

// Checks two rules shared by the backends: the mapping from cursor numbers to shapes, where
// unmapped numbers such as 1 or -1000 fall back to the arrow, and the limits on a client area's
// size.
TEST(CursorShapeOf, MapsTheControlLibrarysCursors) {
  struct Row { CursorId Id; CursorShape Want; };
  const Row Rows[] = {
      {0, CursorShape::Arrow},      {-2, CursorShape::Arrow},     {-1, CursorShape::Hidden},
      {-22, CursorShape::SizeAll},  {-8, CursorShape::SizeNWSE},  {-7, CursorShape::SizeNS},
      {-6, CursorShape::SizeNESW},  {-9, CursorShape::SizeWE},    {-14, CursorShape::SizeWE},
      {-21, CursorShape::Hand},     {-4, CursorShape::IBeam},     {-3, CursorShape::Cross},
      {-5, CursorShape::Arrow},     {1, CursorShape::Arrow},      {-1000, CursorShape::Arrow},
  };
  for (const Row& R : Rows) EXPECT_EQ(CursorShapeOf(R.Id), R.Want) << R.Id;
}

TEST(CheckClientSize, AcceptsOneToTheLimit) {
  EXPECT_NO_THROW(CheckClientSize(1, 1));
  EXPECT_NO_THROW(CheckClientSize(MaxClientSize, MaxClientSize));
  // One pixel over the limit on a single side is enough to throw, even though the other side is
  // valid.
  EXPECT_THROW(CheckClientSize(MaxClientSize + 1, 1), Exception);
  EXPECT_THROW(CheckClientSize(1, 0), Exception);
}

}  // namespace
