#pragma once
// How a parent finds its graphic children for hit testing and paint culling. Hosts choose the kind
// with TWinControl::SetControlIndexKind and need not otherwise care; both kinds answer alike.
#include <zo/rtl/HostMacrosBegin.h>

namespace zo {

/// Linear walks the children in stacking order; Grid keeps them in a uniform grid of cells.
enum class TControlIndexKind { Linear, Grid };

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
