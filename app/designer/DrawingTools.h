#pragma once
// The geometry behind the designer's drawing tools, snapping and arranging, apart from any control.
#include <vector>

#include "Drawing.h"

namespace zo::designer {

enum class TTool { Select, Line, Horizontal, Vertical };

// The line a drag of ATool from AFrom to ATo draws, in the view's pixels, with ALook's pen and
// arrowheads; the line starts at AFrom. AConstrain (Shift) keeps a free line to a multiple of
// 45 degrees, and one that ends up level or upright becomes a horizontal or vertical line.
TLineState DrawnLine(TTool ATool, TPoint AFrom, TPoint ATo, bool AConstrain, const TLineState& ALook);
// The thickness a horizontal or vertical line of that look keeps across itself.
Integer CrossSize(const TLineState& ALook);

// AValue moved to the nearest multiple of AGrid (a grid below 1 leaves it as it is).
Integer Snapped(Integer AValue, Integer AGrid);

// The zoom, in percent from AMin to AMax, at which AExtent fills a view of AViewWidth by
// AViewHeight best; AMax for an empty extent.
Integer FitZoom(const TRect& AExtent, Integer AViewWidth, Integer AViewHeight, Integer AMin, Integer AMax);

// The box of ALines (by their bounds), or an empty rectangle for none.
TRect BoxOf(const std::vector<TLineState>& ALines);

// ALines placed so their vertical middles meet the middle of their box.
std::vector<TLineState> AlignedMiddle(std::vector<TLineState> ALines);
// ALines spread out between the two outermost ones so the gaps between neighbours are equal,
// along x (AHorizontal) or y; the outermost two stay. Fewer than three stay where they are.
std::vector<TLineState> Distributed(std::vector<TLineState> ALines, bool AHorizontal);

}  // namespace zo::designer
