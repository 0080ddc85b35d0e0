#pragma once
// The markup engine: RenderHTML and the plain text of markup.
#include "htmcombo/engine/RenderHtml.h"
#include "htmcombo/engine/StripHtml.h"
