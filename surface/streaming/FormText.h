#pragma once
// Form data as text: the conversion between binary form data and a text form that
// a person can read and edit, byte-exact in both directions. The conversion works
// on the value tags alone and needs no registered classes.
//
//   object Form1: TForm1              one block per component: class, optional name
//     Left = 756                      integers in decimal (-2147483648 .. 2147483647;
//     Color = $00FF8000                 $hex up to $FFFFFFFF is read as 32 bits)
//     Caption = 'It''s '#169' 2024'   strings: quoted runs (a quote doubled) and #NNN
//     Hint =                            byte codes (Windows-1252), joined with + over
//       'a long string ...' +           lines; everything outside printable ASCII is
//       'continued'                     written as #NNN
//     Visible = False                 True, False, nil
//     Align = alClient                identifiers bare (dotted: Form2.ImageList1)
//     Font.Style = [fsBold, fsItalic] sets
//     Items.Strings = (               lists of values
//       'first'
//       'second')
//     Picture.Data = {                binary data in hexadecimal, 32 bytes a line
//       0000010001002020...}
//     Items = <                       collections
//       item
//         Name = 'BOX'
//       end>
//     object Label1: TLabel           children follow the properties
//     end
//   end
//
// What the writer produces reads back to the same bytes. For any other valid
// binary form data the text says where its bytes differ from what the writer
// would produce, so that every stream converts back byte for byte:
//   Int8(5) Int16(5) Int32(5)   an integer stored with a wider tag than it needs
//   LString('abc')              a string of up to 255 characters stored as vaLString
//   Ident('x y')                an identifier that cannot be written bare: not a
//                               (dotted) identifier, or one of the reserved words
//   'Odd name'                  a class, component, property or set element name that
//                               cannot be written bare is quoted
// The name of such a form stands directly before its "(". Reserved words, in any
// letter case: object inherited inline end item True False nil.
//
// Components of inherited forms carry a flag byte: "inherited" and "inline" in
// place of "object" stand for its inherited (0x01) and inline (0x04) flags, and a
// position in brackets after the class name for its child-position flag (0x02)
// with the position: "inherited Button1: TButton [2]". A flag byte that these
// cannot express (no flag, unknown flags, both inherited and inline) is written
// out after the header: "object Panel1: TPanel Flags($F0)".
//
// The text is written with two blanks of indentation a level and LF line ends.
// When read, blanks, tabs and line breaks (LF or CR LF) separate tokens, a UTF-8
// byte-order mark at the start is skipped, keywords and True/False/nil match in
// any letter case, and there are no comments.
// A text that is not a form raises EFormTextError naming the line and column; a
// binary stream that is not well-formed form data raises EFormDataError naming the
// byte offset. Both converters take time and memory linear in their input and
// refuse objects and values nested more than kMaxFormNesting deep.
#include <cstddef>
#include <string_view>

#include "surface/core/Export.h"
#include "surface/streaming/FormData.h"

// As deep as the form-data reader reads components and collections.
constexpr int kMaxFormNesting = 32;

// Text that is not a form.
class HTM_API EFormTextError : public EReadError {
 public:
  EFormTextError(int line, int column, const String& what)
      : EReadError("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what),
        line_(line),
        column_(column) {}
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_, column_;
};

// Binary form data that is not well-formed.
class HTM_API EFormDataError : public EReadError {
 public:
  EFormDataError(size_t offset, const String& what)
      : EReadError("Offset " + std::to_string(offset) + ": " + what), offset_(offset) {}
  size_t Offset() const { return offset_; }

 private:
  size_t offset_;
};

// True when bytes open with the form-data signature.
HTM_API bool IsFormData(std::string_view bytes);

// The text of binary form data (signature, one root component and nothing after it).
HTM_API String FormDataToText(std::string_view data);
// The binary form data of a form text.
HTM_API String FormTextToData(std::string_view text);
