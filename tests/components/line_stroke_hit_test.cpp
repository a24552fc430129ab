// A line that is hit by its stroke: off by default, so a press anywhere in its bounds takes it;
// on, only a press near the pixels it colours does, and the rest reaches what lies below.
#include <gtest/gtest.h>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

class LineStrokeHit : public SurfaceFixture {};

TEST_F(LineStrokeHit, APressHitsTheBoxByDefaultAndTheStrokeWhenAsked) {
  struct Row {
    TPoint At;
    bool ByBox, ByStroke;
  };
  // A diagonal from (40, 40) to (240, 240) with a 3-pixel pen.
  const Row rows[] = {
      {{140, 140}, true, true},   // on the stroke
      {{143, 140}, true, true},   // a few pixels beside it
      {{150, 140}, true, false},  // ten pixels beside it
      {{220, 60}, true, false},   // in the box's empty corner
      {{300, 100}, false, false},
  };
  for (bool stroke : {false, true})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(row.At.X) + "," + std::to_string(row.At.Y) + (stroke ? " by stroke" : " by box"));
      auto* line = Place<TzoGPResizeLine>(40, 40, 200, 200);
      line->SetStrokeHitTest(stroke);
      Surface->DeSelectAllCtrls();
      Pump();
      Input.MouseClickPumped(row.At);
      EXPECT_EQ(line->Selected(), stroke ? row.ByStroke : row.ByBox);
      delete line;
      Pump();
    }
}

TEST_F(LineStrokeHit, ColoursNearFindsTheArrowheadBeyondTheBounds) {
  auto* line = Place<TzoGPResizeLine>(60, 100, 200, 0);
  line->SetPenWidth(4);
  line->SetEndArrow(true);
  Pump();
  // The head, 18 pixels long and 13 wide, ends at (260, 100); the bounds have no height.
  EXPECT_TRUE(line->ColoursNear({245, 104}, 1));
  EXPECT_FALSE(line->ColoursNear({255, 125}, 4));
  EXPECT_FALSE(line->ColoursNear({140, 100}, -1));  // a negative radius hits nothing
}

}  // namespace
