// THTMLComboBox in form data: its published settings and events in the order they
// are written, each with its stored default (a setting without one is always
// written). Colour, Ctl3D, font and hint switch are written only while the control
// does not take them from its parent.
#include "PictureContainer/PictureContainer.h"
#include "htmcombo/controls/HTMLComboBox.h"
#include "surface/raster/ImageList.h"
#include "surface/streaming/Properties.h"
#include "surface/ui/ControlStreaming.h"

// Describes the class to the streaming code through getter and setter pairs, so loading a form
// runs the same setters as program code, with their side effects. Style can be read under five
// names, yet SetStyle turns each into csOwnerDrawFixed; as the stored default is csDropDown, the
// style held differs from it. The setters for Images and PictureContainer use dynamic_cast, so a
// component of another class arrives as null and clears the link.
void RegisterHTMLComboBoxClass() {
  // The lookup goes by C++ type, not by the registered name, and lets the constructor call this
  // for each control while the table is built once.
  if (FindStreamClass(typeid(THTMLComboBox))) return;
  RegisterControlClasses();
  using C = THTMLComboBox;
  // The order of the chain matters. A StoredWhen condition belongs to the property just above it,
  // so nothing may be inserted between the two. ItemIndex follows Items because filling Items
  // clears the list first: index 2 set before three items are loaded would meet a list without
  // that position. Sorted comes after both, since SetSorted(true) sorts only what the list holds
  // at that moment and then selects the same position again.
  RegisterStreamClass(
      TPropertyBuilder<C>("THTMLComboBox")
          .Inherit<TControl>()  // Tag, Left, Top, Width, Height, Cursor, Hint, HelpContext
          .Boolean("TabStop", &C::TabStop, &C::SetTabStop, true)
          .Boolean("AutoFocus", &C::AutoFocus, &C::SetAutoFocus)
          .Integer("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth)
          .Ident("Style", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
                 [](C& c) { return int(c.Style()); },
                 [](C& c, int64_t v) { c.SetStyle(TComboBoxStyle(v)); }, int(csDropDown))
          .Boolean("Flat", &C::Flat, &C::SetFlat)
          .Boolean("Etched", &C::Etched, &C::SetEtched)
          .Boolean("FocusBorder", &C::FocusBorder, &C::SetFocusBorder)
          .Colour("Color", &C::Color, &C::SetColor, clWindow)
          .StoredWhen([](C& c) { return !c.ParentColor(); })
          .Boolean("Ctl3D", &C::Ctl3D, &C::SetCtl3D)
          .StoredWhen([](C& c) { return !c.ParentCtl3D(); })
          .Ident("DragMode", {"dmManual", "dmAutomatic"}, [](C& c) { return int(c.DragMode()); },
                 [](C& c, int64_t v) { c.SetDragMode(TDragMode(v)); }, int(dmManual))
          .Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, crDrag)
          .Integer("DropWidth", &C::DropWidth, &C::SetDropWidth)
          .Integer("DropHeight", &C::DropHeight, &C::SetDropHeight)
          .Integer("EditHeight", &C::EditHeight, &C::SetEditHeight)
          .Boolean("Ellipsis", &C::Ellipsis, &C::SetEllipsis)
          .Boolean("Enabled", &C::Enabled, &C::SetEnabled, true)
          .Object("Font", [](C& c) { return &c.Font(); })
          .StoredWhen([](C& c) { return !c.ParentFont(); })
          .Boolean("HTMLHint", &C::HTMLHint, &C::SetHTMLHint)
          .Component("Images", &C::Images,
                     [](C& c, TComponent* v) { c.SetImages(dynamic_cast<TImageList*>(v)); })
          .Boolean("IncrLookup", &C::IncrLookup, &C::SetIncrLookup, false)
          .Boolean("ItemHint", &C::ItemHint, &C::SetItemHint)
          .Strings(
              "Items",
              [](C& c) {
                // RawText exists only on the combo box's own list class, hence the cast. It gives
                // the whole text, where the window's reading stops at 4095 characters, so a long
                // item is saved uncut.
                auto& items = static_cast<TComboBoxStrings&>(c.Items());
                std::vector<String> texts;
                texts.reserve(size_t(items.Count()));
                // Only the texts are collected; objects attached to items do not reach the form
                // data.
                for (int i = 0; i < items.Count(); ++i) texts.push_back(items.RawText(i));
                return texts;
              },
              [](C& c, const std::vector<String>& texts) {
                TStrings& items = c.Items();
                // Opens an update bracket around the refill, which the EndUpdate after the loop
                // has to close.
                items.BeginUpdate();
                // The stored list replaces what is there instead of adding to it: a control
                // holding three items that reads two ends with two.
                items.Clear();
                // Added in stored order, so that positions match the ItemIndex saved with them.
                for (const String& s : texts) items.Add(s);
                items.EndUpdate();
              })
          .Integer("ItemIndex", &C::ItemIndex, &C::SetItemIndex)
          .Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0)
          .Boolean("ParentColor", &C::ParentColor, &C::SetParentColor, false)
          .Boolean("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D, true)
          .Boolean("ParentFont", &C::ParentFont, &C::SetParentFont, true)
          .Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true)
          .Component("PictureContainer", &C::PictureContainer,
                     [](C& c, TComponent* v) { c.SetPictureContainer(dynamic_cast<TPictureContainer*>(v)); })
          .Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Colour("ShadowColor", &C::ShadowColor, &C::SetShadowColor)
          .Integer("ShadowOffset", &C::ShadowOffset, &C::SetShadowOffset)
          .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint)
          .StoredWhen([](C& c) { return !c.ParentShowHint(); })
          .Boolean("Sorted", &C::Sorted, &C::SetSorted)
          .Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1)
          .Colour("URLColor", &C::URLColor, &C::SetURLColor)
          .Boolean("Visible", &C::Visible, &C::SetVisible, true)
          .Event<TNotifyEvent>("OnChange", &C::OnChange)
          .Event<TNotifyEvent>("OnClick", &C::OnClick)
          .Event<TNotifyEvent>("OnDblClick", &C::OnDblClick)
          .Event<TDragDropEvent>("OnDragDrop", &C::OnDragDrop)
          .Event<TDragOverEvent>("OnDragOver", &C::OnDragOver)
          .Event<TDrawItemEvent>("OnDrawItem", &C::OnDrawItem)
          .Event<TNotifyEvent>("OnDropDown", &C::OnDropDown)
          .Event<TEndDragEvent>("OnEndDrag", &C::OnEndDrag)
          .Event<TNotifyEvent>("OnEnter", &C::OnEnter)
          .Event<TNotifyEvent>("OnExit", &C::OnExit)
          .Event<TKeyEvent>("OnKeyDown", &C::OnKeyDown)
          .Event<TKeyPressEvent>("OnKeyPress", &C::OnKeyPress)
          .Event<TKeyEvent>("OnKeyUp", &C::OnKeyUp)
          .Event<TMeasureItemEvent>("OnMeasureItem", &C::OnMeasureItem)
          .Event<TStartDragEvent>("OnStartDrag", &C::OnStartDrag)
          .Event<TAnchorClick>("OnAnchorClick", &C::OnAnchorClick)
          .Event<TAnchorClick>("OnAnchorEnter", &C::OnAnchorEnter)
          .Event<TAnchorClick>("OnAnchorExit", &C::OnAnchorExit)
          .Build());
}
