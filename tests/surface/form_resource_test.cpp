// A form kept in the repository as text (tests/surface/data/TinyForm.txt) reaches
// the program as binary form data: htm_add_form_resource runs formconv at build
// time and embeds the result under the form's name; the reader loads it.
#include <gtest/gtest.h>

#include "surface/resources/Resources.h"
#include "surface/streaming/FormText.h"
#include "surface/streaming/Reader.h"
#include "form_text_sample.h"

namespace {

using namespace form_text_test;

TEST(FormResource, TheStoredTextIsEmbeddedAsBinaryFormData) {
  TResourceStream stream(HInstance, "TTinyForm", RT_RCDATA);
  const String data(reinterpret_cast<const char*>(stream.Memory()), stream.ByteCount());
  ASSERT_TRUE(IsFormData(data));

  TMemoryStream file;
  file.LoadFromFile(HTM_TINY_FORM_TEXT);
  const String text(file.Buffer().begin(), file.Buffer().end());
  EXPECT_EQ(data, FormTextToData(text));
  EXPECT_EQ(FormDataToText(data), text);  // the file is written as formconv writes it
}

TEST(FormResource, TheReaderLoadsTheEmbeddedForm) {
  RegisterTextSampleClasses();
  TResourceStream stream(HInstance, "TTINYFORM", RT_RCDATA);
  TTextSample form(nullptr);
  TReader(stream).ReadRootComponent(form);
  EXPECT_EQ(form.Name(), "TinyForm1");
  EXPECT_EQ(form.caption, "A tiny form\xA9");
  EXPECT_EQ(form.colour, clBtnFace);
  EXPECT_EQ(form.font.style, 1);
  EXPECT_EQ(form.lines, (std::vector<String>{"one", "two"}));
  EXPECT_EQ(form.blob, (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
  auto* label = dynamic_cast<TTextSample*>(form.FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->count, 300);
  EXPECT_EQ(label->buddy, &form);
  ASSERT_EQ(form.rows.Count(), 1);
  EXPECT_EQ(static_cast<TTextRow*>(form.rows.Items(0))->caption, "BOX");
  EXPECT_EQ(static_cast<TTextRow*>(form.rows.Items(0))->link, label);
  // The form written back gives the stored bytes.
  form.kids = {label};
  EXPECT_EQ(WriteForm(form), String(reinterpret_cast<const char*>(stream.Memory()), stream.ByteCount()));
}

}  // namespace
