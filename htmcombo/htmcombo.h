#pragma once
// htmcombo: the HTML combo box and the markup engine that paints its items.
#include "htmcombo/Version.h"
#include "htmcombo/controls/HTMLComboBox.h"
#include "htmcombo/engine/RenderHtml.h"
#include "htmcombo/engine/StripHtml.h"
