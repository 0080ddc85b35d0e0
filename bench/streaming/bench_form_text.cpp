// The form-text converter both ways on a form like the demo's: a few controls with
// their settings and item lists, and a picture container of 32 x 32 icons. The
// argument is the number of pictures; the throughput stays the same as it grows.
#include <benchmark/benchmark.h>

#include "surface/streaming/FormText.h"

namespace {

String DemoLikeText(int pictures) {
  String text = "object Form1: TForm1\n  Left = 756\n  Top = 232\n  BorderStyle = bsDialog\n"
                "  Caption = 'HTMLCombobox demo'\n  ClientHeight = 223\n  ClientWidth = 413\n"
                "  Font.Name = 'MS Sans Serif'\n  Font.Height = -11\n  Font.Style = []\n";
  for (int c = 1; c <= 5; ++c) {
    text += "  object HTMLComboBox" + std::to_string(c) + ": THTMLComboBox\n    Left = 16\n    Top = " +
            std::to_string(24 + 40 * c) + "\n    Width = 250\n    Images = ImageList1\n    Items = (\n";
    for (int i = 0; i < 13; ++i)
      text += "      '<B>Item</B> number " + std::to_string(i) + " with <FONT color=\"clRed\">colour</FONT>'\n";
    text += "      'last')\n    ItemIndex = 0\n  end\n";
  }
  text += "  object PictureContainer1: TPictureContainer\n    Items = <\n";
  for (int p = 0; p < pictures; ++p) {
    text += "      item\n        Picture.Data = {";
    for (int i = 0; i < 3262; ++i) {
      if (i % 32 == 0) text += "\n          ";
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned b = unsigned(i * 7 + p) & 0xFF;
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
    text += "}\n        Name = 'PIC" + std::to_string(p) + "'\n      end";
    text += p + 1 < pictures ? "\n" : ">\n";
  }
  if (pictures == 0) text += "    >\n";
  text += "  end\nend\n";
  return text;
}

void BM_TextToData(benchmark::State& state) {
  const String text = DemoLikeText(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FormTextToData(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextToData)->Arg(4)->Arg(64)->Arg(1024);

void BM_DataToText(benchmark::State& state) {
  const String data = FormTextToData(DemoLikeText(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(FormDataToText(data));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_DataToText)->Arg(4)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
