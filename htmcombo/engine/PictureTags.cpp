// Images, indentation, lists and body background. These tags are recognised but not
// yet laid out: each is removed from the markup without effect.
#include "htmcombo/engine/LinePass.h"

void ImageTag(LinePass&) {}
void IndentTag(LinePass&) {}
void ListItemTag(LinePass&) {}
void ListLevelUpTag(LinePass&) {}
void ListLevelDownTag(LinePass&) {}
void BodyTag(LinePass&) {}
