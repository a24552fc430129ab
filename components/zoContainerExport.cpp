#include "zoContainerPanel.h"

void TzoContainerPanel::Paint() { TCustomPanel::Paint(); }
