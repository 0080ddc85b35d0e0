/*
 * Builds the demonstration form from its stored form data: the constructor registers the classes,
 * reads the resource, then points each field at the component of the same name.
 */
#include "demo/Uhtmcom.h"

#include "PictureContainer/PictureStreaming.h"
#include "surface/raster/ImageListStreaming.h"
#include "surface/streaming/ComponentResource.h"
#include "surface/ui/FormStreaming.h"

TForm1* Form1 = nullptr;

namespace {
// The component of that name and class, read with the form; a form data without it
// is not this form's.
template <class T>
void Bind(TForm1& form, T*& field, const char* name) {
  // The cast gives null for a missing component and for one of another class, so both end in the
  // EReadError.
  field = dynamic_cast<T*>(form.FindComponent(name));
  if (!field) throw EReadError(String("The stored form has no ") + name);
}
}  // namespace

void RegisterForm1Classes() {
  RegisterFormClass<TForm1>("TForm1");
  RegisterHTMLComboBoxClass();
  RegisterImageListClass();
  RegisterPictureClasses();
}

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  // Must come before the read, which creates components by their class names.
  RegisterForm1Classes();
  ReadComponentResource(*this, "TFORM1");
  Bind(*this, HTMLComboBox1, "HTMLComboBox1");
  Bind(*this, ImageList1, "ImageList1");
  Bind(*this, HTMLComboBox2, "HTMLComboBox2");
  Bind(*this, HTMLComboBox3, "HTMLComboBox3");
  Bind(*this, Label1, "Label1");
  Bind(*this, Label2, "Label2");
  Bind(*this, Label3, "Label3");
  Bind(*this, Label4, "Label4");
  Bind(*this, HTMLComboBox4, "HTMLComboBox4");
  Bind(*this, PictureContainer1, "PictureContainer1");
  Bind(*this, HTMLComboBox5, "HTMLComboBox5");
  Bind(*this, Label5, "Label5");
}
