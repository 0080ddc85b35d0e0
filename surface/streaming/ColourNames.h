#pragma once
// Colour names in form data: "clRed", "clWindowText", ...
#include "surface/core/Colors.h"
#include "surface/core/Strings.h"

// The name of a named colour; empty for any other value.
String ColourToIdent(TColor colour);
// True and the colour when ident names one, in any case.
bool IdentToColour(const String& ident, TColor& colour);
