#pragma once
// A fixture with the demonstration form read from its stored form data and shown on the
// headless display, and its five combo boxes by number.
#include "demo/Uhtmcom.h"
#include "tests/ui/HeadlessFixture.h"

class DemoFormFixture : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    baseline = LiveHandles();
    Form1 = new TForm1(nullptr);
    Form1->Show();
    Pump();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    HeadlessTest::TearDown();
  }

  // HTMLComboBox1 to HTMLComboBox5.
  static THTMLComboBox* Combo(int n) {
    THTMLComboBox* combos[] = {Form1->HTMLComboBox1, Form1->HTMLComboBox2, Form1->HTMLComboBox3,
                               Form1->HTMLComboBox4, Form1->HTMLComboBox5};
    return combos[n - 1];
  }

  HandleCounts baseline;  // the live handles before the form was made
};
