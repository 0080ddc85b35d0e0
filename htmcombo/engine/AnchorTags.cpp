// Anchors and hit testing. The anchor tags are recognised but not yet styled or
// hit-tested: each is removed from the markup without effect, and no point hits.
#include "htmcombo/engine/LinePass.h"

void AnchorStartTag(LinePass&) {}
void AnchorEndTag(LinePass&) {}
void AnchorTextHitTest(LinePass&, int) {}
void FocusedAnchorTarget(LinePass&) {}
void FocusedAnchorContinuation(LinePass&) {}
