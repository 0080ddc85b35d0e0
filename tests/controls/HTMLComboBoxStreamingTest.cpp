// The HTML combo box in form data: what a control with its defaults writes, what
// taking settings from the parent keeps out, and a control with every setting changed
// read back equal.
#include <map>
#include <string>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "PictureContainer/PictureStreaming.h"
#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListStreaming.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"
#include "surface/ui/FormStreaming.h"
#include "tests/controls/HTMLComboFixture.h"

namespace {

// The property names a component's form data holds, in order, values skipped.
std::vector<std::string> StoredNames(TMemoryStream& data) {
  // The writer leaves the stream at its end. The reader and the direct read of the signature share
  // one stream position, so the four bytes must be taken before the first ReadStr, or they would
  // be read as the class name.
  data.SetPosition(0);
  TReader r(data);
  char signature[4];
  data.ReadBuffer(signature, 4);
  r.ReadStr();  // class
  r.ReadStr();  // name
  std::vector<std::string> names;
  // Steps over one value, whatever its type, so that the next read starts at a property name. The
  // lambda takes itself as a parameter because a list can hold further values, lists among them.
  auto skip = [&](auto& self) -> void {
    switch (r.PeekValue()) {
      case vaInt8: case vaInt16: case vaInt32: r.ReadInteger(); return;
      case vaString: case vaLString: r.ReadString(); return;
      case vaIdent: r.ReadIdent(); return;
      case vaFalse: case vaTrue: case vaNil: case vaNull: r.ReadValue(); return;
      case vaSet:
        r.ReadValue();
        // A set is a run of names closed by an empty one; the loop consumes that closing name too.
        while (!r.ReadStr().empty()) {}
        return;
      case vaList:
        // The list marker is consumed first, then values up to vaNull, and then the vaNull itself.
        // Left unread, it would look like the end of the whole property list to the loop below.
        r.ReadValue();
        while (r.PeekValue() != vaNull) self(self);
        r.ReadValue();
        return;
      // The length of an unknown value cannot be told, so going on would take its bytes for names.
      default: throw Exception("unexpected value in form data");
    }
  };
  // vaNull closes the root's own properties; nothing after it is read, so child components add no
  // names.
  while (r.PeekValue() != vaNull) {
    names.push_back(r.ReadStr());
    skip(skip);
  }
  return names;
}

using Names = std::vector<std::string>;

class StreamingTest : public HTMLComboFixture {
 protected:
  // The names of the settings the control writes.
  Names Written(THTMLComboBox& c) {
    TMemoryStream out;
    TWriter w(out);
    // The control itself is the root, so its properties directly follow its class and name, as
    // StoredNames expects.
    w.WriteRootComponent(c);
    return StoredNames(out);
  }
};

TEST_F(StreamingTest, ADefaultControlWritesOnlyWhatHasNoStoredDefault) {
  THTMLComboBox fresh(form.get());
  fresh.SetParent(form.get());
  // Style always, as it never reads its stored default csDropDown; TabOrder because the
  // control has a place in its form's tab order (-1 is only outside a parent).
  const Names always = {"Left",      "Top",        "Width",       "Height",    "AutoFocus",   "ButtonWidth",
                        "Style",     "Flat",       "Etched",      "FocusBorder", "DropWidth", "DropHeight",
                        "EditHeight", "Ellipsis",  "HTMLHint",    "ItemHint",  "ItemIndex",   "ShadowColor",
                        "ShadowOffset", "Sorted",  "TabOrder",    "URLColor"};
  // The comparison includes the order, so a property that moves fails here just as an added or
  // dropped one does.
  EXPECT_EQ(Written(fresh), always);
}

TEST_F(StreamingTest, SettingsTakenFromTheParentAreNotWritten) {
  // The added names are those written beyond what an unchanged control writes, in the order of the
  // data.
  struct Case {
    const char* name;
    std::function<void(THTMLComboBox&)> change;
    Names added;
  };
  // Changing the font's height alone stores five font values, since the font as a whole no longer
  // comes from the parent. Taking the parent's colour stores only the switch, not the colour.
  const Case cases[] = {
      {"own colour", [](THTMLComboBox& c) { c.SetColor(clYellow); }, {"Color"}},
      {"parent's colour", [](THTMLComboBox& c) { c.SetParentColor(true); }, {"ParentColor"}},
      {"own Ctl3D", [](THTMLComboBox& c) { c.SetCtl3D(false); }, {"Ctl3D", "ParentCtl3D"}},
      {"own font", [](THTMLComboBox& c) { c.Font().SetHeight(-20); },
       {"Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Style", "ParentFont"}},
      {"own hint switch", [](THTMLComboBox& c) { c.SetParentShowHint(false); }, {"ParentShowHint", "ShowHint"}},
  };
  for (const Case& c : cases) {
    // Both controls live for one round only, so no case passes its setting on to the next. They
    // share the form and can differ in values such as the tab order, but only names are compared.
    THTMLComboBox plain(form.get());
    plain.SetParent(form.get());
    Names expected = Written(plain);
    THTMLComboBox changed(form.get());
    changed.SetParent(form.get());
    c.change(changed);
    Names got = Written(changed), extra;
    for (const std::string& n : got)
      if (std::find(expected.begin(), expected.end(), n) == expected.end()) extra.push_back(n);
    EXPECT_EQ(extra, c.added) << c.name;
  }
}

// Every registered setting of two controls, as text, for comparing them.
std::map<std::string, std::string> Settings(THTMLComboBox& c, std::vector<std::string>* order = nullptr) {
  std::map<std::string, std::string> out;
  const TStreamClass* cls = StreamClassOf(c);
  // The registered properties drive the comparison, so a newly registered one is included without
  // a change here. A new kind needs a case of its own, as the default leaves an empty text for
  // both controls and these compare equal.
  for (const TPropertyInfo& p : cls->properties) {
    std::string v;
    switch (p.kind) {
      case TPropertyKind::Integer: case TPropertyKind::Boolean: case TPropertyKind::Ident:
      case TPropertyKind::Colour: case TPropertyKind::Set:
        v = std::to_string(p.getOrdinal(c));
        break;
      case TPropertyKind::String: v = p.getString(c); break;
      case TPropertyKind::Strings:
        // Each string ends in a newline, so empty items count: "a" alone gives one newline, "a"
        // and an empty item give two.
        for (const String& s : p.getStrings(c)) v += s + "\n";
        break;
      case TPropertyKind::Object: {
        // Each property of this kind is read as the control's font, whichever property it is. The
        // source below starts with "TestBox/-14/".
        TFont& f = c.Font();
        v = f.Name() + "/" + std::to_string(f.Height()) + "/" + std::to_string(f.Color()) + "/" +
            std::to_string(f.Style().bits) + "/" + std::to_string(f.Charset());
        break;
      }
      case TPropertyKind::Component: {
        TComponent* target = p.getComponent(c);
        // Compared by name, because the form read back holds components of its own at other
        // addresses.
        v = target ? target->Name() : "(none)";
        break;
      }
      // Two handlers cannot be compared with each other, only whether one is set.
      case TPropertyKind::Event: v = p.isBound(c) ? "bound" : "unbound"; break;
      default: break;
    }
    out[p.name] = v;
    // The map sorts by name; this list keeps the order of registration.
    if (order) order->push_back(p.name);
  }
  return out;
}

TEST_F(StreamingTest, AControlWithEverySettingChangedReadsBackEqual) {
  // The reader creates components from the class names in the data, so the classes must be
  // registered before it runs.
  RegisterFormClasses();
  RegisterImageListClass();
  RegisterPictureClasses();
  TForm source(nullptr);
  source.SetName("Source");
  auto* images = new TImageList(&source);
  // The name is what a reference to the component is stored as, so each linked component needs
  // one.
  images->SetName("Images1");
  auto* container = new TPictureContainer(&source);
  container->SetName("Container1");
  auto* menu = new TPictureContainer(&source);  // any component can stand for the menu
  menu->SetName("Menu1");
  auto* c = new THTMLComboBox(&source);
  c->SetName("Combo");
  c->SetParent(&source);
  c->SetBounds(3, 4, 150, 30);
  c->SetTag(7);
  c->SetCursor(crHandPoint);
  c->SetHint("a hint");
  c->SetHelpContext(12);
  c->SetTabStop(false);
  c->SetAutoFocus(true);
  c->SetButtonWidth(20);
  c->SetFlat(false);
  c->SetEtched(true);
  c->SetFocusBorder(true);
  c->SetColor(clYellow);
  c->SetCtl3D(false);
  c->SetDragMode(dmAutomatic);
  c->SetDragCursor(crCross);
  // The window holds the drop width and the edit height, and a new window starts over with its
  // own. A call that recreates the window would undo both if placed after them.
  c->SetDropWidth(300);
  c->SetDropHeight(123);
  c->SetEditHeight(24);
  c->SetEllipsis(true);
  c->SetEnabled(false);
  c->Font().SetName("TestBox");
  c->Font().SetHeight(-14);
  c->Font().SetStyle(fsBold + fsItalic);
  c->Font().SetColor(clMaroon);
  c->SetHTMLHint(true);
  c->SetImages(images);
  c->SetIncrLookup(true);
  // The items cover markup, both kinds of quotes, an empty text, and 300 characters, which are too
  // many for a one-byte length.
  c->SetItemHint(true);
  for (const String& s : std::vector<String>{"<B>b</B>", "a 'quoted' \"item\"", "", String(300, 'x')})
    c->Items().Add(s);
  // The items must exist before one can be selected; index 2 is the empty text.
  c->SetItemIndex(2);
  c->SetMaxLength(9);
  c->SetParentShowHint(false);
  c->SetShowHint(true);
  c->SetPictureContainer(container);
  c->SetPopupMenu(menu);
  c->SetShadowColor(clGray);
  c->SetShadowOffset(2);
  // Sorting would move the items but keep the selected position: the empty text would come first
  // and index 2 would be "<B>b</B>".
  c->SetSorted(false);
  c->SetTabOrder(0);
  c->SetURLColor(clGreen);
  c->SetVisible(false);
  // Listed in the order in which the reader is to meet the events, since the list is compared with
  // bound below.
  const char* events[] = {"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnDrawItem",
                          "OnDropDown", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
                          "OnKeyUp", "OnMeasureItem", "OnStartDrag", "OnAnchorClick", "OnAnchorEnter",
                          "OnAnchorExit"};
  c->OnChange = c->OnClick = c->OnDblClick = c->OnDropDown = c->OnEnter = c->OnExit = [](TObject*) {};
  c->OnDragDrop = [](TObject*, TObject*, int, int) {};
  c->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
  c->OnDrawItem = [](TObject*, int, TRect, TOwnerDrawState) {};
  c->OnEndDrag = [](TObject*, TObject*, int, int) {};
  c->OnKeyDown = c->OnKeyUp = [](TObject*, uint16_t&, TShiftState) {};
  c->OnKeyPress = [](TObject*, char&) {};
  c->OnMeasureItem = [](TObject*, int, int&) {};
  c->OnStartDrag = [](TObject*, TObject*&) {};
  c->OnAnchorClick = c->OnAnchorEnter = c->OnAnchorExit = [](TObject*, int, const String&) {};

  std::vector<std::string> order;
  // Taken before writing, so that the text describes the source as it was set up.
  const auto expected = Settings(*c, &order);
  EXPECT_EQ(order.size(), 63u);  // 64 published, Name being the object's own name

  TMemoryStream data;
  TWriter writer(data);
  // A lambda has no name to store, so one is made from the event: OnClick becomes "HandleOnClick".
  writer.OnFindMethodName = [](TPersistent&, const String& event) { return "Handle" + event; };
  writer.WriteRootComponent(source);

  TForm target(nullptr);
  data.SetPosition(0);
  TReader reader(data);
  std::vector<std::string> bound;
  // The data holds only handler names, so the callback attaches a handler itself and returns true
  // once it has. The cast is unchecked and relies on the combo being the one component here with
  // events set.
  reader.OnSetMethod = [&](TPersistent& instance, const String& event, const String& handler) {
    auto& combo = static_cast<THTMLComboBox&>(instance);
    if (handler != "Handle" + event) return false;
    bound.push_back(event);
    // The events differ in signature, so each needs its own branch. A new event belongs here, in
    // the list of events and among the assignments to the source.
    if (event == "OnChange") combo.OnChange = [](TObject*) {};
    else if (event == "OnClick") combo.OnClick = [](TObject*) {};
    else if (event == "OnDblClick") combo.OnDblClick = [](TObject*) {};
    else if (event == "OnDropDown") combo.OnDropDown = [](TObject*) {};
    else if (event == "OnEnter") combo.OnEnter = [](TObject*) {};
    else if (event == "OnExit") combo.OnExit = [](TObject*) {};
    else if (event == "OnDragDrop") combo.OnDragDrop = [](TObject*, TObject*, int, int) {};
    else if (event == "OnDragOver") combo.OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
    else if (event == "OnDrawItem") combo.OnDrawItem = [](TObject*, int, TRect, TOwnerDrawState) {};
    else if (event == "OnEndDrag") combo.OnEndDrag = [](TObject*, TObject*, int, int) {};
    else if (event == "OnKeyDown") combo.OnKeyDown = [](TObject*, uint16_t&, TShiftState) {};
    else if (event == "OnKeyUp") combo.OnKeyUp = [](TObject*, uint16_t&, TShiftState) {};
    else if (event == "OnKeyPress") combo.OnKeyPress = [](TObject*, char&) {};
    else if (event == "OnMeasureItem") combo.OnMeasureItem = [](TObject*, int, int&) {};
    else if (event == "OnStartDrag") combo.OnStartDrag = [](TObject*, TObject*&) {};
    else if (event == "OnAnchorClick") combo.OnAnchorClick = [](TObject*, int, const String&) {};
    else if (event == "OnAnchorEnter") combo.OnAnchorEnter = [](TObject*, int, const String&) {};
    else if (event == "OnAnchorExit") combo.OnAnchorExit = [](TObject*, int, const String&) {};
    else return false;
    return true;
  };
  reader.ReadRootComponent(target);
  auto* back = dynamic_cast<THTMLComboBox*>(target.FindComponent("Combo"));
  // The cast gives null for a missing component as well as for one of another class; the lines
  // below dereference it.
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Parent(), &target);
  // Equality also shows that each event was bound exactly once.
  EXPECT_EQ(bound, std::vector<std::string>(std::begin(events), std::end(events)));
  const auto got = Settings(*back);
  for (const std::string& name : order) EXPECT_EQ(got.at(name), expected.at(name)) << name;
  // The loop shows only that both controls agree; this pins the value itself, which was never set
  // above.
  EXPECT_EQ(back->Style(), csOwnerDrawFixed);
}

}  // namespace
