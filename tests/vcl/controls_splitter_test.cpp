// Dragging a splitter resizes the aligned control next to it, live, within the minimum sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

// On the 400 x 300 form: a 100-pixel panel aligned to one side, a 5-pixel splitter next to it,
// and a client-aligned control taking the rest.
class Splitter : public HeadlessFixture {
 protected:
  // Lays out the three controls for either side and leaves 400 - 100 - 5 = 295 pixels to Rest.
  // Aligning Rest last lets it take what the other two leave.
  void Build(TAlign ASide) {
    Neighbour = new TPanel(Form);
    Neighbour->SetParent(Form);
    Neighbour->SetBounds(ASide == alRight ? 300 : 0, 0, 100, 300);
    Neighbour->SetAlign(ASide);
    Bar = new TSplitter(Form);
    // A new splitter is aligned to the left, so this is switched off until it has a parent and
    // stands beside the neighbour; only then does it get its real side.
    Bar->SetAlign(alNone);
    Bar->SetParent(Form);
    Bar->SetBounds(ASide == alRight ? 295 : 100, 0, 5, 300);
    Bar->SetAlign(ASide);
    Rest = new TPanel(Form);
    Rest->SetParent(Form);
    Rest->SetAlign(alClient);
    Pump();
  }
  TPanel* Neighbour = nullptr;
  TSplitter* Bar = nullptr;
  TPanel* Rest = nullptr;
};

TEST_F(Splitter, Defaults) {
  TSplitter splitter(nullptr);
  EXPECT_EQ(splitter.Align(), alLeft);
  EXPECT_EQ(splitter.Width(), 3);
  EXPECT_EQ(splitter.Cursor(), crHSplit);
  EXPECT_EQ(splitter.MinSize(), 30);
}

TEST_F(Splitter, DragResizesTheNeighbourWithinMinimumSizes) {
  struct Case {
    TAlign Side;
    Integer MoveTo;         // pointer x, pressed at the splitter's middle
    Integer NeighbourWidth;
  };
  // The width changes by the pointer's distance from the press: on the right, 297 to 247 gives 100
  // + 50 = 150. The limits are MinSize, 30, and 400 - 5 - 30 = 365, which leaves 30 for Rest; a
  // move to 399 would give -2 and stops at 30.
  const std::vector<Case> cases = {
      {alRight, 247, 150}, {alRight, 347, 50}, {alRight, 399, 30}, {alRight, 0, 365},
      {alLeft, 152, 150},  {alLeft, 52, 50},   {alLeft, 0, 30},    {alLeft, 399, 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Side) + " to " + std::to_string(c.MoveTo));
    Build(c.Side);
    ASSERT_EQ(Rest->Width(), 295);
    const Integer press = Bar->Left() + 2;
    Display->MouseDown(press, 150);
    Display->MouseMove(c.MoveTo, 150);
    Pump();
    // Live: the layout follows before the release.
    EXPECT_EQ(Neighbour->Width(), c.NeighbourWidth);
    EXPECT_EQ(Rest->Width(), 400 - 5 - c.NeighbourWidth);
    if (c.Side == alRight) {
      EXPECT_EQ(Neighbour->BoundsRect(), Rect(400 - c.NeighbourWidth, 0, 400, 300));
      EXPECT_EQ(Bar->Left(), 400 - c.NeighbourWidth - 5);
    } else {
      EXPECT_EQ(Bar->Left(), c.NeighbourWidth);
      EXPECT_EQ(Rest->Left(), c.NeighbourWidth + 5);
    }
    Display->MouseUp(c.MoveTo, 150);
    Pump();
    EXPECT_EQ(Neighbour->Width(), c.NeighbourWidth);
    // Clears the form, so the next case is laid out without these controls.
    delete Rest;
    delete Bar;
    delete Neighbour;
  }
}

TEST_F(Splitter, SuccessiveMovesFollowThePointerAndReleaseEndsTheDrag) {
  Build(alRight);
  int moved = 0;
  Bar->OnMoved = [&](TObject*) { ++moved; };
  Display->MouseDown(297, 150);
  Display->MouseMove(287, 150);
  Display->MouseMove(267, 150);
  Display->MouseMove(277, 150);
  Pump();
  // The pointer ends 20 pixels left of the press, so the width is 100 + 20; the detour through 267
  // leaves no trace.
  EXPECT_EQ(Neighbour->Width(), 120);
  // OnMoved waits for the release and then fires once, however many moves came before.
  EXPECT_EQ(moved, 0);
  Display->MouseUp(277, 150);
  Display->MouseMove(200, 150);
  Pump();
  EXPECT_EQ(Neighbour->Width(), 120);
  EXPECT_EQ(moved, 1);
}

TEST_F(Splitter, ShowsTheSplitCursorAndPaintsInItsParentsColour) {
  Build(alRight);
  Display->MouseMove(297, 150);
  Pump();
  EXPECT_EQ(Display->Cursor(), crHSplit);
  EXPECT_EQ(Display->PixelAt(297, 150), 0xFFF0F0F0u);
}

TEST_F(Splitter, WithoutANeighbourADragChangesNothing) {
  Build(alRight);
  // With alNone the panel no longer counts as a neighbour, so the splitter has nothing to resize.
  Neighbour->SetAlign(alNone);
  Neighbour->SetBounds(350, 0, 50, 300);
  Pump();
  // Read after the Pump, because changing the panel's alignment may have moved the splitter.
  const TRect before = Bar->BoundsRect();
  Display->MouseDown(before.Left + 2, 150);
  Display->MouseMove(100, 150);
  Display->MouseUp(100, 150);
  Pump();
  EXPECT_EQ(Bar->BoundsRect(), before);
  EXPECT_EQ(Neighbour->Width(), 50);
}

}  // namespace
