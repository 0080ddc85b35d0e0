#pragma once
// The control classes of the window layer.
#include "surface/ui/Control.h"
#include "surface/ui/ControlCanvas.h"
#include "surface/ui/DCGuards.h"
#include "surface/ui/GraphicControl.h"
#include "surface/ui/WinControl.h"
