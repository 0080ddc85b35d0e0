#pragma once
// Uhtmcom: the demonstration form. It has no behaviour of its own; everything on it
// comes from its components, which are read from the form data stored with the
// program (Uhtmcom.form, embedded as the resource TFORM1).
#include "PictureContainer/PictureContainer.h"
#include "htmcombo/controls/HTMLComboBox.h"
#include "surface/raster/ImageList.h"
#include "surface/ui/Form.h"
#include "surface/ui/Label.h"

class TForm1 : public TForm {
 public:
  // Reads the form and its components from the stored form data.
  explicit TForm1(TComponent* owner);

  THTMLComboBox* HTMLComboBox1 = nullptr;
  TImageList* ImageList1 = nullptr;
  THTMLComboBox* HTMLComboBox2 = nullptr;
  THTMLComboBox* HTMLComboBox3 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  THTMLComboBox* HTMLComboBox4 = nullptr;
  TPictureContainer* PictureContainer1 = nullptr;
  THTMLComboBox* HTMLComboBox5 = nullptr;
  TLabel* Label5 = nullptr;
};

extern TForm1* Form1;

// Declares TForm1 and the classes of its components to the form-data streaming.
void RegisterForm1Classes();
