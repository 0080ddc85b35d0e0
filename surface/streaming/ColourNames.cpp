/*
 * Translates between colour values and their identifiers by searching one constant table from top
 * to bottom. Both directions use the same table, so an entry added there is known to both at once.
 * A value or name outside it is an ordinary outcome, told by the return value and not by an
 * exception.
 */
#include "surface/streaming/ColourNames.h"

#include "surface/streaming/SameText.h"

namespace {
struct TColourName {
  TColor colour;
  const char* name;
};
// Should two entries share a value, the upper one supplies the name, while both names still read
// back to that value.
const TColourName kColourNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};
}  // namespace

String ColourToIdent(TColor colour) {
  for (const TColourName& c : kColourNames)
    if (c.colour == colour) return c.name;
  return {};
}

bool IdentToColour(const String& ident, TColor& colour) {
  for (const TColourName& c : kColourNames)
    if (SameText(ident, c.name)) {
      // Written only on a match: after a false return the caller's variable still holds what it
      // held before.
      colour = c.colour;
      return true;
    }
  return false;
}
