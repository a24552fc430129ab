#include "vcl/ControlIndex.h"

#include <algorithm>
#include <utility>

#include <zo/vcl/Controls.h>

namespace zo {

std::int32_t& TControlIndex::SlotOf(TControl* AControl) { return AControl->FIndexSlot; }
std::int32_t& TControlIndex::KeyOf(TControl* AControl) { return AControl->FIndexKey; }

bool PaintedMeets(const TControl* AControl, const TRect& ARect) {
  return AControl->Visible() && AControl->PaintedBoundsRect().Intersects(ARect);
}

bool BoundsContain(const TControl* AControl, TPoint P) {
  return AControl->Visible() && AControl->TakesHits() && AControl->NormalizedBoundsRect().Contains(P);
}

namespace {

// Walks the parent's own list: the obvious answer, kept as the grid's oracle.
class TLinearControlIndex final : public TControlIndex {
 public:
  explicit TLinearControlIndex(const std::vector<TControl*>& AStack) : FStack(AStack) {}

  void Added(TControl*) override {}
  void Removed(TControl*) override {}
  void Restacked(TControl*, bool) override {}
  void Moved(TControl*) override {}
  void Resized(const TRect&) override {}

  void PaintedIn(const TRect& ARect, std::vector<TControl*>& AOut) override {
    for (TControl* c : FStack)
      if (PaintedMeets(c, ARect)) AOut.push_back(c);
  }
  void At(TPoint P, std::vector<TControl*>& AOut) override {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it)
      if (BoundsContain(*it, P)) AOut.push_back(*it);
  }

 private:
  const std::vector<TControl*>& FStack;
};

// Two uniform grids over the parent's client area: one lists each visible child in the cells
// its painted area touches (paint culling), the other in the cells its bounds touch (hit
// testing). Cell ranges are clamped to the grid, so a child or a query outside the client area
// lands in the border cells and every answer stays exact. The rectangles are kept beside the
// entries, so a query scans compact memory and asks the control itself only about candidates.
// Only a child listed in either grid has an entry: a hidden one costs the index nothing.
// Stacking order is a key per child, kept in the child: appending or raising takes a key above
// all others, lowering one below all others; the keys are numbered afresh from the parent's list
// when they run out.
class TGridControlIndex final : public TControlIndex {
 public:
  TGridControlIndex(const std::vector<TControl*>& AStack, const TRect& AClientRect, std::int32_t AKeyRange)
      : FStack(AStack), FKeyRange(AKeyRange) {
    Layout(AClientRect);
    for (TControl* c : AStack) Added(c);
  }

  void Added(TControl* AControl) override {
    SlotOf(AControl) = NoEntry;
    Restacked(AControl, true);
    Moved(AControl);
  }

  void Removed(TControl* AControl) override {
    if (TEntry* e = EntryOf(AControl)) Drop(*e, AControl);
    SlotOf(AControl) = -1;
  }

  void Restacked(TControl* AControl, bool AToFront) override {
    if (AToFront ? FTopKey >= FKeyRange : FBottomKey <= -FKeyRange) Renumber();  // the list has it in place
    else KeyOf(AControl) = AToFront ? ++FTopKey : --FBottomKey;
  }

  // A listed child is re-indexed at the next query: one change of a control runs several
  // setters, and each of them tells the index.
  void Moved(TControl* AControl) override {
    if (SlotOf(AControl) == -1) return;  // not a child: a windowed one, seen while it is destroyed
    // A hidden one gives its entry up at once, for the next shown one to take.
    if (!AControl->Visible()) {
      if (EntryOf(AControl)) Reindex(AControl);
      return;
    }
    TEntry* e = EntryOf(AControl);
    if (!e) e = &NewEntry(AControl);
    if (!e->Pending) FPending.push_back(static_cast<std::uint32_t>(SlotOf(AControl)));
    e->Pending = true;
  }

  void Resized(const TRect& AClientRect) override {
    // The same grid puts every child in the same cells.
    if (GridFor(AClientRect) == Grid()) return;
    Layout(AClientRect);
    FPending.clear();
    for (TEntry& e : FEntries) {
      e.Pending = false;
      for (TPlace& place : e.Places) place.Cells = {};
    }
    for (TEntry& e : FEntries)
      if (e.Control) Reindex(e.Control);
  }

  void PaintedIn(const TRect& ARect, std::vector<TControl*>& AOut) override {
    Flush();
    TCells cells;
    if (!CellsOf(ARect, cells)) return;
    ++FStamp;
    FFound.clear();
    const TLayer& layer = FLayers[Painted];
    // A query over most of the grid reads the entries in a row instead of cell by cell.
    if (2LL * (cells.X1 - cells.X0 + 1) * (cells.Y1 - cells.Y0 + 1) >= static_cast<long long>(FColumns) * FRows) {
      for (TEntry& e : FEntries) {
        if (e.Control && e.Places[Painted].Listed() && e.Places[Painted].Rect.Intersects(ARect) &&
            PaintedMeets(e.Control, ARect))
          FFound.emplace_back(KeyOf(e.Control), e.Control);
      }
      cells = {0, 0, -1, -1};
    }
    for (int y = cells.Y0; y <= cells.Y1; ++y)
      for (int x = cells.X0; x <= cells.X1; ++x)
        for (std::uint32_t slot : layer.Cells[static_cast<size_t>(y * FColumns + x)]) {
          TEntry& e = FEntries[slot];
          if (e.Stamp == FStamp) continue;
          e.Stamp = FStamp;
          if (e.Places[Painted].Rect.Intersects(ARect) && PaintedMeets(e.Control, ARect))
            FFound.emplace_back(KeyOf(e.Control), e.Control);
        }
    std::sort(FFound.begin(), FFound.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& found : FFound) AOut.push_back(found.second);
  }

  void At(TPoint P, std::vector<TControl*>& AOut) override {
    Flush();
    TCells cells;
    if (!CellsOf({P.X, P.Y, WrappingAdd(P.X, 1), WrappingAdd(P.Y, 1)}, cells)) return;
    FFound.clear();
    for (std::uint32_t slot : FLayers[Bounded].Cells[static_cast<size_t>(cells.Y0 * FColumns + cells.X0)]) {
      const TEntry& e = FEntries[slot];
      if (e.Places[Bounded].Rect.Contains(P) && BoundsContain(e.Control, P))
        FFound.emplace_back(KeyOf(e.Control), e.Control);
    }
    std::sort(FFound.begin(), FFound.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& found : FFound) AOut.push_back(found.second);
  }

 private:
  void Reindex(TControl* AControl) {
    const bool visible = AControl->Visible();
    const TRect rects[2] = {AControl->PaintedBoundsRect(), AControl->NormalizedBoundsRect()};
    TCells cells[2];
    const bool listed[2] = {visible && CellsOf(rects[Painted], cells[Painted]),
                            visible && AControl->TakesHits() && CellsOf(rects[Bounded], cells[Bounded])};
    TEntry* e = EntryOf(AControl);
    if (!e) {
      if (!listed[Painted] && !listed[Bounded]) return;
      e = &NewEntry(AControl);
    }
    const auto slot = static_cast<std::uint32_t>(SlotOf(AControl));
    for (TLayer& layer : FLayers) {
      TPlace& place = e->Places[layer.Which];
      place.Rect = rects[layer.Which];
      const TCells& now = cells[layer.Which];
      if (listed[layer.Which] == place.Listed() && (!place.Listed() || now == place.Cells)) continue;
      layer.Unlist(slot, place);
      if (listed[layer.Which]) layer.List(slot, place, now);
    }
    if (!listed[Painted] && !listed[Bounded]) Drop(*e, AControl);
  }

  void Flush() {
    // Reindex may drop an entry, never adds one to a pending control: the slots stay valid.
    for (std::size_t i = 0; i < FPending.size(); ++i) {
      TEntry& e = FEntries[FPending[i]];
      if (!e.Pending) continue;
      e.Pending = false;
      if (e.Control) Reindex(e.Control);
    }
    FPending.clear();
  }

  static constexpr long long CellSide = 64;
  static constexpr std::int32_t NoEntry = -2;  // a child without an entry; -1: not a child
  static constexpr int MaxCellsPerSide = 256;
  enum TWhich { Painted = 0, Bounded = 1 };

  struct TCells {  // at most MaxCellsPerSide a side
    std::int16_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    friend bool operator==(const TCells&, const TCells&) = default;
  };
  // Where one child stands in one grid.
  struct TPlace {
    TRect Rect;
    TCells Cells;
    bool Listed() const { return Cells.X0 <= Cells.X1; }  // no cells while not listed
  };
  struct TEntry {
    TControl* Control = nullptr;
    std::uint32_t Stamp = 0;
    bool Pending = false;  // moved since it was last re-indexed
    TPlace Places[2];
  };
  struct TLayer {
    TWhich Which;
    int Columns = 1;
    std::vector<std::vector<std::uint32_t>> Cells;

    void List(std::uint32_t ASlot, TPlace& APlace, const TCells& ACells) {
      APlace.Cells = ACells;
      for (int y = ACells.Y0; y <= ACells.Y1; ++y)
        for (int x = ACells.X0; x <= ACells.X1; ++x) Cells[static_cast<size_t>(y * Columns + x)].push_back(ASlot);
    }
    void Unlist(std::uint32_t ASlot, TPlace& APlace) {
      if (!APlace.Listed()) return;
      const TCells was = std::exchange(APlace.Cells, TCells{});
      for (int y = was.Y0; y <= was.Y1; ++y)
        for (int x = was.X0; x <= was.X1; ++x) {
          // From the back: what moves or hides often was listed last.
          auto& cell = Cells[static_cast<size_t>(y * Columns + x)];
          const auto it = std::find(cell.rbegin(), cell.rend(), ASlot);
          if (it == cell.rend()) continue;
          *it = cell.back();
          cell.pop_back();
        }
    }
  };

  TEntry& NewEntry(TControl* AControl) {
    std::uint32_t slot;
    if (!FFree.empty()) {
      slot = FFree.back();
      FFree.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(FEntries.size());
      FEntries.emplace_back();
    }
    FEntries[slot] = TEntry{};
    FEntries[slot].Control = AControl;
    SlotOf(AControl) = static_cast<std::int32_t>(slot);
    return FEntries[slot];
  }

  void Drop(TEntry& AEntry, TControl* AControl) {
    const auto slot = static_cast<std::uint32_t>(SlotOf(AControl));
    for (TLayer& layer : FLayers) layer.Unlist(slot, AEntry.Places[layer.Which]);
    AEntry.Control = nullptr;
    AEntry.Pending = false;
    FFree.push_back(slot);
    SlotOf(AControl) = NoEntry;
  }

  void Renumber() {
    const auto count = static_cast<std::int32_t>(FStack.size());
    FBottomKey = -(count / 2);
    for (std::int32_t i = 0; i < count; ++i) KeyOf(FStack[static_cast<size_t>(i)]) = FBottomKey + i;
    FTopKey = FBottomKey + count - 1;
  }

  TEntry* EntryOf(TControl* AControl) {
    const std::int32_t slot = SlotOf(AControl);
    if (slot < 0 || static_cast<size_t>(slot) >= FEntries.size()) return nullptr;
    TEntry& e = FEntries[static_cast<size_t>(slot)];
    return e.Control == AControl ? &e : nullptr;
  }

  struct TGrid {
    TPoint Origin;
    int Columns = 1, Rows = 1;
    long long CellWidth = CellSide, CellHeight = CellSide;
    friend bool operator==(const TGrid&, const TGrid&) = default;
  };

  static TGrid GridFor(const TRect& AClientRect) {
    auto count = [](long long ASide) {
      return static_cast<int>(std::clamp<long long>((ASide + CellSide - 1) / CellSide, 1, MaxCellsPerSide));
    };
    TGrid g;
    g.Origin = {AClientRect.Left, AClientRect.Top};
    const long long w = static_cast<long long>(AClientRect.Right) - AClientRect.Left;
    const long long h = static_cast<long long>(AClientRect.Bottom) - AClientRect.Top;
    g.Columns = count(w);
    g.Rows = count(h);
    // A grid too coarse for the area still answers exactly: its cells are only larger.
    g.CellWidth = std::max(CellSide, (w + g.Columns - 1) / g.Columns);
    g.CellHeight = std::max(CellSide, (h + g.Rows - 1) / g.Rows);
    return g;
  }

  TGrid Grid() const { return {FOrigin, FColumns, FRows, FCellWidth, FCellHeight}; }

  void Layout(const TRect& AClientRect) {
    const TGrid g = GridFor(AClientRect);
    FOrigin = g.Origin;
    FColumns = g.Columns;
    FRows = g.Rows;
    FCellWidth = g.CellWidth;
    FCellHeight = g.CellHeight;
    for (TLayer& layer : FLayers) {
      layer.Columns = FColumns;
      layer.Cells.assign(static_cast<size_t>(FColumns) * FRows, {});
    }
  }

  // The cells a non-empty rectangle touches, clamped to the grid; false for an empty one.
  bool CellsOf(const TRect& R, TCells& ACells) const {
    if (R.IsEmpty()) return false;
    auto cell = [](long long AValue, long long AOrigin, long long ASide, int ACount) {
      const long long d = AValue - AOrigin;
      const long long index = d >= 0 ? d / ASide : -((-d + ASide - 1) / ASide);
      return static_cast<std::int16_t>(std::clamp<long long>(index, 0, ACount - 1));
    };
    ACells.X0 = cell(R.Left, FOrigin.X, FCellWidth, FColumns);
    ACells.X1 = cell(static_cast<long long>(R.Right) - 1, FOrigin.X, FCellWidth, FColumns);
    ACells.Y0 = cell(R.Top, FOrigin.Y, FCellHeight, FRows);
    ACells.Y1 = cell(static_cast<long long>(R.Bottom) - 1, FOrigin.Y, FCellHeight, FRows);
    return true;
  }

  TPoint FOrigin;
  int FColumns = 1, FRows = 1;
  long long FCellWidth = CellSide, FCellHeight = CellSide;
  TLayer FLayers[2] = {{Painted, 1, {}}, {Bounded, 1, {}}};
  std::vector<TEntry> FEntries;
  std::vector<std::uint32_t> FFree;
  std::vector<std::uint32_t> FPending;  // slots of the entries moved since the last query
  const std::vector<TControl*>& FStack;
  const std::int32_t FKeyRange;
  std::int32_t FTopKey = 0, FBottomKey = 0;
  std::uint32_t FStamp = 0;
  std::vector<std::pair<std::int64_t, TControl*>> FFound;
};

}  // namespace

std::unique_ptr<TControlIndex> NewControlIndex(TControlIndexKind AKind, const std::vector<TControl*>& AStack,
                                               const TRect& AClientRect, std::int32_t AKeyRange) {
  if (AKind == TControlIndexKind::Linear) return std::make_unique<TLinearControlIndex>(AStack);
  return std::make_unique<TGridControlIndex>(AStack, AClientRect, AKeyRange);
}

}  // namespace zo
