// The grid index against the linear walk: two parents receive the same random changes to their
// graphic children, one answering through each index; every hit probe, every painted set and
// every repainted pixel must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"
#include "vcl/ControlIndex.h"

using namespace zo;

namespace {

// A shape that may paint only part of itself, may refuse hits when asked, or may say that it
// never takes any.
class Piece : public TShape {
 public:
  using TShape::TShape;
  std::optional<TRect> Painted;
  bool AnswersHits = true;
  TRect PaintedRect() const override { return Painted ? *Painted : TShape::PaintedRect(); }

 protected:
  void CMHitTest(TMessage& M) override { M.Result = AnswersHits ? HTCLIENT : 0; }
};

// Two parents side by side on the form, the same pieces on each.
class IndexOracle : public HeadlessFixture {
 protected:
  static constexpr Integer Side = 200;

  void SetUp() override {
    HeadlessFixture::SetUp();
    Form->SetClientSize(2 * Side + 20, Side);
    for (int k = 0; k < 2; ++k) {
      Parents[k] = new TWinControl(Form);
      Parents[k]->SetParent(Form);
      Parents[k]->SetBounds(k * (Side + 20), 0, Side, Side);
      Parents[k]->SetControlIndexKind(k == 0 ? TControlIndexKind::Linear : TControlIndexKind::Grid);
    }
    Pump();
  }

  // Bounds mostly inside the parent, some reaching out of it, some far off, some empty or negative.
  TRect RandomBounds() {
    auto in = [this](int a, int b) { return std::uniform_int_distribution<int>(a, b)(Rng); };
    const int kind = in(0, 19);
    if (kind == 0) return Bounds(in(-1000000, 1000000), in(-1000000, 1000000), in(0, 300), in(0, 300));
    if (kind == 1) return Bounds(in(0, Side), in(0, Side), in(-40, 0), in(-40, 40));
    if (kind == 2) return Bounds(in(-50, Side), in(-50, Side), in(0, 3 * Side), in(0, 3 * Side));
    return Bounds(in(-20, Side), in(-20, Side), in(0, 60), in(0, 60));
  }

  void Apply(std::mt19937& ARng, int ASteps) {
    auto in = [&ARng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(ARng); };
    for (int step = 0; step < ASteps; ++step) {
      const int op = Count() == 0 ? 0 : in(0, 10);
      const int i = Count() == 0 ? 0 : in(0, Count() - 1);
      const TRect b = RandomBounds();
      const TColor colour = static_cast<TColor>(in(0, 0xFFFFFF));
      const bool flag = in(0, 1) == 1;
      const bool takesHits = in(0, 3) > 0;
      const TRect painted = Bounds(in(-5, 30), in(-5, 30), in(-10, 30), in(0, 30));
      for (int k = 0; k < 2; ++k) {
        auto& pieces = Pieces[k];
        switch (op) {
          case 0: case 1: {
            auto* p = new Piece(Form);
            p->Brush().SetColor(colour);
            p->SetBoundsRect(b);
            p->SetParent(Parents[k]);
            pieces.push_back(p);
            break;
          }
          case 2: case 3: pieces[i]->SetBoundsRect(b); break;
          case 4: pieces[i]->SetBounds(pieces[i]->Left() + 1, pieces[i]->Top(), pieces[i]->Width(), pieces[i]->Height()); break;
          case 5: pieces[i]->SetVisible(!pieces[i]->Visible()); break;
          case 6: flag ? pieces[i]->BringToFront() : pieces[i]->SendToBack(); break;
          case 7: pieces[i]->SetEnabled(flag); pieces[i]->AnswersHits = takesHits; break;
          case 8:
            pieces[i]->Painted = flag ? std::optional<TRect>(painted) : std::nullopt;
            pieces[i]->Invalidate();
            break;
          case 9:
            delete pieces[i];
            pieces.erase(pieces.begin() + i);
            break;
          case 10: pieces[i]->SetTakesHits(takesHits); break;
        }
      }
    }
  }

  int Count() const { return static_cast<int>(Pieces[0].size()); }

  // The position of a child in its parent's list, or -1.
  int IdOf(int AParent, const TControl* AControl) const {
    for (int i = 0; i < Parents[AParent]->ControlCount(); ++i)
      if (Parents[AParent]->Controls(i) == AControl) return i;
    return -1;
  }

  void ExpectSameAnswers(std::mt19937& ARng) {
    auto in = [&ARng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(ARng); };
    for (int probe = 0; probe < 300; ++probe) {
      const TPoint p{in(-30, Side + 30), in(-30, Side + 30)};
      ASSERT_EQ(IdOf(0, Parents[0]->ControlAtPos(p)), IdOf(1, Parents[1]->ControlAtPos(p))) << p.X << "," << p.Y;
    }
    for (int probe = 0; probe < 100; ++probe) {
      const TRect r = Bounds(in(-30, Side), in(-30, Side), in(0, Side), in(0, Side));
      std::vector<TControl*> painted[2];
      std::vector<int> ids[2];
      for (int k = 0; k < 2; ++k) {
        Parents[k]->ControlsPaintedIn(r, painted[k]);
        for (TControl* c : painted[k]) ids[k].push_back(IdOf(k, c));
      }
      ASSERT_EQ(ids[0], ids[1]) << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height();
    }
  }

  void ExpectSamePixels() {
    Pump();
    for (Integer y = 0; y < Side; ++y)
      for (Integer x = 0; x < Side; ++x)
        ASSERT_EQ(Form->PixelAt(x, y), Form->PixelAt(x + Side + 20, y)) << x << "," << y;
  }

  std::mt19937 Rng{1};
  TWinControl* Parents[2] = {};
  std::vector<Piece*> Pieces[2];
};

TEST_F(IndexOracle, GridAnswersAsTheLinearWalkThroughRandomChanges) {
  std::mt19937 probes(7);
  for (int round = 0; round < 12; ++round) {
    // One generator drives both parents' changes, so they stay twins.
    std::mt19937 changes(static_cast<unsigned>(100 + round));
    Apply(changes, 40);
    ExpectSameAnswers(probes);
    ExpectSamePixels();
  }
}

// Sizes that change the grid's cells and ones that keep them (a few pixels within a cell).
TEST_F(IndexOracle, AnswersStayAfterTheParentResizes) {
  std::mt19937 changes(3), probes(4);
  Apply(changes, 150);
  for (const Integer width : {Side / 3, Side / 3 - 2, Side - 5, Side}) {
    SCOPED_TRACE(width);
    for (int k = 0; k < 2; ++k) Parents[k]->SetBounds(Parents[k]->Left(), 0, width, Side);
    ExpectSameAnswers(probes);
    Apply(changes, 50);
    ExpectSameAnswers(probes);
  }
  ExpectSamePixels();
}

// The grid on its own, with stacking keys that run out every few restacks: numbered afresh from
// the list, they keep answering in the list's order.
TEST_F(IndexOracle, RunningOutOfKeysKeepsTheStackingOrder) {
  std::vector<std::unique_ptr<TShape>> owned;
  std::vector<TControl*> stack;
  const auto grid = NewControlIndex(TControlIndexKind::Grid, stack, Rect(0, 0, 100, 100), 4);
  const auto oracle = NewControlIndex(TControlIndexKind::Linear, stack, Rect(0, 0, 100, 100));
  std::mt19937 rng(11);
  auto in = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int step = 0; step < 400; ++step) {
    const int op = stack.empty() ? 0 : in(0, 3);
    if (op == 0) {
      owned.push_back(std::make_unique<TShape>(nullptr));
      owned.back()->SetBounds(in(0, 60), in(0, 60), in(1, 40), in(1, 40));
      stack.push_back(owned.back().get());
      grid->Added(stack.back());
    } else {
      const auto at = stack.begin() + in(0, static_cast<int>(stack.size()) - 1);
      TControl* c = *at;
      const bool toFront = op == 1;
      if (toFront) std::rotate(at, at + 1, stack.end());
      else std::rotate(stack.begin(), at, at + 1);
      grid->Restacked(c, toFront);
    }
    const TPoint p{in(0, 100), in(0, 100)};
    std::vector<TControl*> hits[2], painted[2];
    grid->At(p, hits[0]);
    oracle->At(p, hits[1]);
    ASSERT_EQ(hits[0], hits[1]) << "step " << step;
    grid->PaintedIn(Rect(0, 0, 100, 100), painted[0]);
    oracle->PaintedIn(Rect(0, 0, 100, 100), painted[1]);
    ASSERT_EQ(painted[0], painted[1]) << "step " << step;
  }
}

TEST_F(IndexOracle, ScrollingMovesTheIndexedChildren) {
  std::mt19937 changes(5), probes(6);
  Apply(changes, 120);
  for (int k = 0; k < 2; ++k) Parents[k]->ScrollBy(37, -23);
  ExpectSameAnswers(probes);
  ExpectSamePixels();
}

}  // namespace

namespace {

// Children moved within one TUnionInvalidation scope repaint as few rectangles: nearby changes
// as one union, a jump as its start and its end, never the span between.
struct UnionCase {
  const char* Name;
  TRect FirstTo, SecondTo;
  std::vector<TRect> Presented;
};

class UnionInvalidation : public HeadlessFixture, public ::testing::WithParamInterface<UnionCase> {};

TEST_P(UnionInvalidation, PresentsTheClustersOfWhatChanged) {
  Form->SetClientSize(1200, 900);
  auto* parent = new TWinControl(Form);
  parent->SetParent(Form);
  parent->SetBounds(0, 0, 1200, 900);
  TShape* shapes[2];
  for (int i = 0; i < 2; ++i) {
    shapes[i] = new TShape(Form);
    shapes[i]->SetBounds(100 + 20 * i, 100, 10, 10);
    shapes[i]->SetParent(parent);
  }
  Pump();
  {
    TUnionInvalidation scope(parent);
    shapes[0]->SetBoundsRect(GetParam().FirstTo);
    shapes[1]->SetBoundsRect(GetParam().SecondTo);
  }
  Pump();
  EXPECT_EQ(Display->LastPresented(), GetParam().Presented);
}

INSTANTIATE_TEST_SUITE_P(Moves, UnionInvalidation, ::testing::Values(
    UnionCase{"NearbyOneUnion", Bounds(101, 100, 10, 10), Bounds(121, 101, 10, 10), {Rect(100, 100, 131, 111)}},
    UnionCase{"JumpKeepsStartAndEndApart", Bounds(1000, 800, 10, 10), Bounds(121, 100, 10, 10),
              {Rect(100, 100, 131, 110), Rect(1000, 800, 1010, 810)}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
