// Zooming the surface's elements.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/SysUtils.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

// The defaulted comparison lets EXPECT_EQ check all four numbers at once, so a wrong width cannot
// hide behind a right position.
struct Bounds4 {
  Integer Left, Top, Width, Height;
  bool operator==(const Bounds4&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Bounds4; without it a failure would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Bounds4& b) {
  return os << "(" << b.Left << ", " << b.Top << ", " << b.Width << " x " << b.Height << ")";
}

Bounds4 BoundsOf(const TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

class ZoomFixture : public SurfaceFixture {
 protected:
  TzoBaseDragResize* Add(const Bounds4& b) { return AddElement(b.Left, b.Top, b.Width, b.Height); }
  // The current and the before value must agree once a call has returned, and the origin stays at
  // 100. ZoomValue is checked apart because it holds whole hundreds only: 150 gives 100, 250 gives
  // 200 and 50 gives 0.
  void ExpectZoomFields(Integer ACurrent, Integer AZoomValue) {
    EXPECT_EQ(Surface->ZoomCurrensValue(), ACurrent);
    EXPECT_EQ(Surface->ZoomBeforeValue(), ACurrent);
    EXPECT_EQ(Surface->ZoomOriginValue(), 100);
    EXPECT_EQ(Surface->ZoomValue(), AZoomValue);
  }
};

// ---- one zoom from the reference ------------------------------------------------------------

struct ZoomCase {
  std::string Name;
  Integer Zoom;
  Bounds4 Start;
  Bounds4 Expected;
  Integer Current;    // zoom afterwards
  Integer ZoomValue;  // the surface's and every element's ZoomValue afterwards
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.Name; }

class ZoomFromReference : public ZoomFixture, public ::testing::WithParamInterface<ZoomCase> {};

// Two elements are added so that the scaling is seen to reach the whole list, and so that one is
// unselected: adding the second takes the selection from the first.
TEST_P(ZoomFromReference, ScalesEveryElement) {
  const ZoomCase& c = GetParam();
  TzoBaseDragResize* first = Add(c.Start);
  TzoBaseDragResize* second = Add({100, 50, 40, 20});
  // Taken before the zoom, so these are the reference bounds. They are compared only in the case
  // that ends at 100.
  const Bounds4 secondAtZoom = BoundsOf(second);

  Surface->SetZoomValue(c.Zoom);

  EXPECT_EQ(BoundsOf(first), c.Expected);
  ExpectZoomFields(c.Current, c.ZoomValue);
  for (TzoBaseDragResize* e : {first, second}) {
    EXPECT_EQ(e->ZoomValue(), c.ZoomValue);
    // Smoothing follows ZoomValue, not the zoom itself: at 150 ZoomValue is 100 and it stays on,
    // while at 50 or 200 it is off.
    EXPECT_EQ(e->AntiAliasing(), c.ZoomValue == 100);
  }
  // The selection survives the rebuild of the marks, and the marks sit on the new bounds.
  EXPECT_FALSE(first->Selected());
  EXPECT_TRUE(second->Selected());
  EXPECT_EQ(BoundsOf(second->RubberBand()), BoundsOf(second));
  if (c.Current == 100) {
    EXPECT_EQ(BoundsOf(second), secondAtZoom);
  }
}

// Positions are multiplied in 32 bits and truncated, while spans are the difference of two rounded
// edges. In PositionProductWraps 205032704 / 100 gives Left 2050327, yet the width is 45000015 -
// 45000000 = 15. In ScaledSpanWraps the Left product is an exact multiple of 2^32 and becomes 0.
// The names turn into test names, so each must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomFromReference,
    ::testing::Values(
        // Width MulDiv(18,150,100) - MulDiv(7,150,100) = 27 - 11; Left Trunc(10.5), Top Trunc(4.5).
        ZoomCase{"WorkedExample", 150, {7, 3, 11, 5}, {10, 4, 16, 7}, 150, 100},
        ZoomCase{"OneAndAHalf", 150, {10, 20, 30, 40}, {15, 30, 45, 60}, 150, 100},
        ZoomCase{"HalfGivesZoomValueZero", 50, {10, 20, 30, 40}, {5, 10, 15, 20}, 50, 0},
        ZoomCase{"TwoAndAHalfGivesTwoHundred", 250, {10, 20, 30, 40}, {25, 50, 75, 100}, 250, 200},
        ZoomCase{"Minimum", 20, {10, 20, 30, 40}, {2, 4, 6, 8}, 20, 0},
        ZoomCase{"Maximum", 1500, {10, 20, 30, 40}, {150, 300, 450, 600}, 1500, 1500},
        // MulDiv rounds -10.5 away from zero to -11, so the width becomes 6 - (-11); Trunc(-10.5) is -10.
        ZoomCase{"NegativePosition", 150, {-7, -3, 11, 5}, {-10, -4, 17, 8}, 150, 100},
        // The position product wraps at 32 bits: 30000000 * 150 is 205032704 modulo 2^32.
        ZoomCase{"PositionProductWraps", 150, {30000000, -30000000, 10, 10}, {2050327, -2050327, 15, 15}, 150, 100},
        // Far edge 1073741823 scales to 2147483646, the near one to -2^31: the width wraps to -2.
        ZoomCase{"ScaledSpanWraps", 200, {-1073741824, 0, 2147483647, 10}, {0, 0, -2, 20}, 200, 200},
        ZoomCase{"ResetAtReference", 100, {10, 20, 30, 40}, {10, 20, 30, 40}, 100, 100}),
    [](const ::testing::TestParamInfo<ZoomCase>& p) { return p.param.Name; });

class ZoomRange : public ZoomFixture, public ::testing::WithParamInterface<Integer> {};

// Starting from 150 and not from 100 makes a rejected value that resets the zoom visible too, not
// just one that scales.
TEST_P(ZoomRange, OutOfRangeChangesNothing) {
  TzoBaseDragResize* e = Add({10, 20, 30, 40});
  Surface->SetZoomValue(150);
  const Bounds4 zoomed = BoundsOf(e);
  Surface->SetZoomValue(GetParam());
  EXPECT_EQ(BoundsOf(e), zoomed);
  ExpectZoomFields(150, 100);
}

// 19 and 1501 lie one step outside the accepted ends, 20 and 1500. -1 is left out because it has a
// meaning of its own, tested further down.
INSTANTIATE_TEST_SUITE_P(Zoom, ZoomRange, ::testing::Values(19, 0, -2, 1501, INT_MIN, INT_MAX));

// ---- sequences ------------------------------------------------------------------------------

TEST_F(ZoomFixture, EachStepScalesFromThePreviousZoom) {
  TzoBaseDragResize* e = Add({7, 3, 11, 5});
  Surface->SetZoomValue(150);
  ASSERT_EQ(BoundsOf(e), (Bounds4{10, 4, 16, 7}));
  // By 200/150: width MulDiv(26,200,150) - MulDiv(10,200,150) = 35 - 13; Left Trunc(13.3).
  Surface->SetZoomValue(200);
  // Scaling from the reference bounds would give Left 14 and Top 6. The expected 13 and 5 come
  // from the already truncated 10 and 4, so the rounding loss of the first step carries on.
  EXPECT_EQ(BoundsOf(e), (Bounds4{13, 5, 22, 10}));
  ExpectZoomFields(200, 200);
  EXPECT_EQ(e->ZoomValue(), 200);
}

// These bounds scale to whole pixels at both zooms (Left 10 becomes 15 or 25), so the way back is
// exact. The second round trip shows that a reset leaves a state from which zooming works again.
TEST_F(ZoomFixture, ResetReturnsToTheReferenceGeometry) {
  TzoBaseDragResize* e = Add({10, 20, 30, 40});
  Surface->SetZoomValue(150);
  ASSERT_EQ(BoundsOf(e), (Bounds4{15, 30, 45, 60}));
  Surface->SetZoomValue(100);
  EXPECT_EQ(BoundsOf(e), (Bounds4{10, 20, 30, 40}));
  ExpectZoomFields(100, 100);
  EXPECT_EQ(e->ZoomValue(), 100);

  Surface->SetZoomValue(250);
  Surface->SetZoomValue(100);
  EXPECT_EQ(BoundsOf(e), (Bounds4{10, 20, 30, 40}));
  EXPECT_TRUE(e->AntiAliasing());
  EXPECT_TRUE(e->Selected());
}

// Adding b deselects a, so everything is selected explicitly before the reset.
TEST_F(ZoomFixture, ResetLeavesTheSelectionAlone) {
  TzoBaseDragResize* a = Add({10, 20, 30, 40});
  TzoBaseDragResize* b = Add({50, 20, 30, 40});
  Surface->SetZoomValue(200);
  Surface->SelectAllCtrls();
  Surface->SetZoomValue(100);
  for (TzoBaseDragResize* e : {a, b}) {
    EXPECT_TRUE(e->Selected());
    EXPECT_TRUE(e->Mousethrough());
    EXPECT_EQ(BoundsOf(e->RubberBand()), BoundsOf(e));
  }
}

// Applying 150/100 a second time would move Left from 10 to 15.
TEST_F(ZoomFixture, TheCurrentZoomAgainChangesNothing) {
  TzoBaseDragResize* e = Add({7, 3, 11, 5});
  Surface->SetZoomValue(150);
  Surface->SetZoomValue(150);
  EXPECT_EQ(BoundsOf(e), (Bounds4{10, 4, 16, 7}));
  ExpectZoomFields(150, 100);
}

TEST_F(ZoomFixture, ElementAppendedWhileZoomedTakesTheZoomAlone) {
  TzoBaseDragResize* old = Add({10, 20, 30, 40});
  Surface->SetZoomValue(200);
  const Bounds4 oldZoomed = BoundsOf(old);
  ASSERT_EQ(oldZoomed, (Bounds4{20, 40, 60, 80}));

  TzoBaseDragResize* added = Add({10, 10, 100, 100});

  EXPECT_EQ(BoundsOf(added), (Bounds4{20, 20, 200, 200}));
  // A rescale of the whole list would have doubled the older element again, from Left 20 to 40.
  EXPECT_EQ(BoundsOf(old), oldZoomed);
  EXPECT_EQ(added->ZoomValue(), 200);
  EXPECT_FALSE(added->AntiAliasing());
  EXPECT_TRUE(added->Selected());
  EXPECT_EQ(BoundsOf(added->RubberBand()), BoundsOf(added));
  ExpectZoomFields(200, 200);

  // Both return to their reference geometry together.
  Surface->SetZoomValue(100);
  EXPECT_EQ(BoundsOf(old), (Bounds4{10, 20, 30, 40}));
  EXPECT_EQ(BoundsOf(added), (Bounds4{10, 10, 100, 100}));
}

// -1 asks for the newest element to be brought to the current zoom. It is never stored as a zoom,
// so the fields stay at 100.
TEST_F(ZoomFixture, ElementAppendedAtTheReferenceIsLeftAlone) {
  TzoBaseDragResize* e = Add({7, 3, 11, 5});
  Surface->SetZoomValue(-1);
  EXPECT_EQ(BoundsOf(e), (Bounds4{7, 3, 11, 5}));
  ExpectZoomFields(100, 100);
}

TEST_F(ZoomFixture, NewElementZoomOnAnEmptyListRaisesTheListError) {
  Surface->SetZoomValue(-1);  // at the reference it returns before touching the list
  Surface->SetZoomValue(200);
  ExpectZoomFields(200, 200);
  // Away from the reference the call does reach for the last element, and an empty list has none.
  EXPECT_THROW(Surface->SetZoomValue(-1), EArgumentOutOfRangeException);
  // The zoom state stays whole: the next element still comes in at 200.
  ExpectZoomFields(200, 200);
  TzoBaseDragResize* e = Add({10, 10, 100, 100});
  EXPECT_EQ(BoundsOf(e), (Bounds4{20, 20, 200, 200}));
}

TEST_F(ZoomFixture, LinePenFollowsTheElementZoom) {
  auto* line = new TzoGPResizeLine(Form);
  line->SetParent(Surface);
  line->SetLineType(ltHorz);  // height 6 for the 3-pixel pen
  // SetLineType has already set the height, so it is passed back unchanged here.
  line->SetBounds(20, 30, 60, line->Height());
  Pump();
  // Ends the test before a null pen is dereferenced below.
  ASSERT_NE(line->GPPen(), nullptr);
  EXPECT_FLOAT_EQ(line->GPPen()->GetWidth(), 3.0f);
  EXPECT_EQ(line->ExtendHeight(), 3);

  Surface->SetZoomValue(200);
  Pump();
  EXPECT_EQ(line->ZoomValue(), 200);
  EXPECT_FALSE(line->AntiAliasing());
  EXPECT_FLOAT_EQ(line->GPPen()->GetWidth(), 6.0f);
  EXPECT_EQ(line->ExtendHeight(), 6);  // six whole pixel rows, aliased

  Surface->SetZoomValue(150);  // ZoomValue 100: the pen is back at its own width
  Pump();
  // The bounds scale by 150 but the pen by ZoomValue: 3 * 100 / 100 = 3.
  EXPECT_FLOAT_EQ(line->GPPen()->GetWidth(), 3.0f);
}

// Kept outside the elements because they are read after the elements are gone; the test clears
// both first.
int gDestroyed = 0;
std::vector<Bounds4> gBoundsAtDestruction;

class RecordingElement : public TzoBaseDragResize {
 public:
  using TzoBaseDragResize::TzoBaseDragResize;
  // This body runs before the base destructors, so the bounds can still be read.
  ~RecordingElement() override {
    ++gDestroyed;
    gBoundsAtDestruction.push_back(BoundsOf(this));
  }
};

TEST_F(ZoomFixture, DeleteAllWhileZoomedResetsTheZoomFirst) {
  gDestroyed = 0;
  gBoundsAtDestruction.clear();
  for (const Bounds4& b : {Bounds4{10, 20, 30, 40}, Bounds4{8, 4, 12, 6}}) {
    auto* e = new RecordingElement(Form);
    e->SetParent(Surface);
    e->SetBounds(b.Left, b.Top, b.Width, b.Height);
    Pump();
  }
  Surface->SetZoomValue(250);
  Surface->DeleteAllCtrls();
  EXPECT_EQ(gDestroyed, 2);
  // Deleting before the reset would record {25, 50, 75, 100} and {20, 10, 30, 15}. The comparison
  // also fixes the order of destruction: first added, first destroyed.
  EXPECT_EQ(gBoundsAtDestruction, (std::vector<Bounds4>{{10, 20, 30, 40}, {8, 4, 12, 6}}));
  EXPECT_EQ(Surface->CtrlList()->Count(), 0);
  ExpectZoomFields(100, 100);
}

}  // namespace
