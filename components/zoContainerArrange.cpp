#include "zoContainerPanel.h"

// Zoom and arrangement arrive with the arrangement commands; at the reference zoom these calls
// change nothing.
void TzoContainerPanel::SetZoomValue(Integer AZoomValue) {}
