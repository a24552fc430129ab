/*
 * Merges and replays changes to a drawing whose lines are known by identity. FDrawing.Lines and
 * FIds run side by side and FIndex maps each identity to its place in both, so whatever reorders
 * them has to call Reindex afterwards. Apply writes states in place when the order is unchanged
 * and otherwise rebuilds both lists from the change's order.
 */
#include "DrawingModel.h"

namespace zo::designer {

bool TDrawingChange::ChangesContent() const {
  if (OrderBefore != OrderAfter || BackImageBefore != BackImageAfter) return true;
  for (const TLineChange& c : Lines)
    if (c.Before.has_value() != c.After.has_value() || (c.Before && !c.Before->SameLook(*c.After))) return true;
  return false;
}

void TDrawingChange::Append(const TDrawingChange& ALater) {
  std::unordered_map<TLineId, size_t> touched;
  // A line touched by both changes keeps its first Before and takes the later After: left 1 to 2,
  // then 2 to 5, becomes 1 to 5.
  for (size_t i = 0; i < Lines.size(); ++i) touched.emplace(Lines[i].Id, i);
  for (const TLineChange& c : ALater.Lines) {
    const auto it = touched.find(c.Id);
    if (it == touched.end()) Lines.push_back(c);
    else Lines[it->second].After = c.After;
  }
  if (ALater.Restructures()) {
    // Without an order of its own this change kept the order the later one started from.
    if (!Restructures()) OrderBefore = ALater.OrderBefore;
    OrderAfter = ALater.OrderAfter;
  }
  BackImageAfter = ALater.BackImageAfter;
}

void TDrawingModel::Reset(const TDrawing& ADrawing) {
  FDrawing = ADrawing;
  FIds.clear();
  // FLastId keeps counting across resets, so an identity from the old drawing matches no new line.
  for (size_t i = 0; i < FDrawing.Lines.size(); ++i) FIds.push_back(NewId());
  Reindex();
}

int TDrawingModel::IndexOf(TLineId AId) const {
  const auto it = FIndex.find(AId);
  return it == FIndex.end() ? -1 : it->second;
}

void TDrawingModel::Reindex() {
  FIndex.clear();
  for (size_t i = 0; i < FIds.size(); ++i) FIndex.emplace(FIds[i], static_cast<int>(i));
}

void TDrawingModel::Apply(const TDrawingChange& AChange, bool AUndo) {
  FDrawing.BackImage = AUndo ? AChange.BackImageBefore : AChange.BackImageAfter;
  auto target = [AUndo](const TLineChange& C) -> const std::optional<TLineState>& { return AUndo ? C.Before : C.After; };
  if (!AChange.Restructures()) {
    for (const TLineChange& c : AChange.Lines) {
      const int i = IndexOf(c.Id);
      if (i >= 0 && target(c)) FDrawing.Lines[static_cast<size_t>(i)] = *target(c);
    }
    return;
  }
  std::unordered_map<TLineId, const TLineState*> states;
  // These pointers reach into FDrawing.Lines and AChange, so the old lines must stay until the new
  // list is filled.
  for (size_t i = 0; i < FIds.size(); ++i) states[FIds[i]] = &FDrawing.Lines[i];
  for (const TLineChange& c : AChange.Lines) states[c.Id] = target(c) ? &*target(c) : nullptr;
  std::vector<TLineState> lines;
  std::vector<TLineId> ids;
  for (TLineId id : AUndo ? AChange.OrderBefore : AChange.OrderAfter) {
    const auto it = states.find(id);
    if (it == states.end() || !it->second) continue;
    lines.push_back(*it->second);
    ids.push_back(id);
  }
  FDrawing.Lines = std::move(lines);
  FIds = std::move(ids);
  Reindex();
}

}  // namespace zo::designer
