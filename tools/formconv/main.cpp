// formconv: converts stored form data between its binary form and its text form,
// in either direction, byte for byte. The build uses it to store forms written as
// text (cmake/FormResource.cmake).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "htmcombo/Version.h"
#include "surface/streaming/FormText.h"

namespace {

const char* UsageText() {
  return R"(Usage: formconv [--to-text | --to-binary] IN OUT

Converts a form between binary form data (opening with "TPF0") and its text form:
  object Form1: TForm1
    Caption = 'HTMLCombobox demo'
  end
Without a direction the input decides: binary data becomes text, text becomes
binary data. Converting back gives the same bytes. IN or OUT "-" is standard
input or output. The output is written only when the whole input converted.

Options:
  --to-text      the input is binary form data; write its text
  --to-binary    the input is a form text; write its binary form data
  -h, --help     this help
  --version      the version of formconv

Exit status: 0 converted, 1 the input is not a valid form (the message names the
line and column of a text, the byte offset of binary data) or a file cannot be
read or written, 2 a bad command line.
)";
}

enum class TDirection { Auto, ToText, ToBinary };

struct TOptions {
  TDirection direction = TDirection::Auto;
  std::vector<std::string> paths;
  bool help = false, version = false;
};

// Fills o from the arguments, or sets error and returns false at the first one it cannot accept.
// Options and paths may come in either order; the first path is IN and the second OUT.
bool ParseArguments(const std::vector<std::string>& args, TOptions& o, std::string& error) {
  bool optionsEnded = false;
  for (const std::string& a : args) {
    // A lone "-" counts as a path, since it stands for a standard stream. After "--" even a name
    // such as "-x" is a path.
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      o.paths.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--to-text" || a == "--to-binary") {
      const TDirection d = a == "--to-text" ? TDirection::ToText : TDirection::ToBinary;
      // Repeating the same direction is accepted; only the opposite one is an error.
      if (o.direction != TDirection::Auto && o.direction != d) {
        error = "--to-text and --to-binary exclude each other";
        return false;
      }
      o.direction = d;
    } else if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // Help and version need no paths, so the count is checked only without them.
  if (!o.help && !o.version && o.paths.size() != 2) {
    error = o.paths.size() < 2 ? "IN and OUT are needed" : "more than IN and OUT given";
    return false;
  }
  return true;
}

String DisplayName(const std::string& path) { return path == "-" ? "standard input" : path; }

// Reads to the end of the input. After a read error, bytes still holds what arrived before it, so
// the caller must go by the result.
bool ReadInput(const std::string& path, String& bytes, std::string& error) {
  FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(f);
  // Taken before fclose, which may change errno.
  const int cause = errno;
  if (f != stdin) std::fclose(f);
  if (failed) error = "cannot read " + DisplayName(path) + ": " + std::strerror(cause);
  return !failed;
}

// write may accept only part of the data, so the loop goes on from what is done. An interrupted
// call is repeated, and a result of 0 counts as failure, since retrying it might never end.
bool WriteFully(int fd, const String& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A file is written under a new temporary name beside it and then renamed, so that
// a failed write leaves no output (and an earlier output as it was).
bool WriteOutput(const std::string& path, const String& bytes, std::string& error) {
  if (path == "-") {
    if (WriteFully(STDOUT_FILENO, bytes)) return true;
    error = std::string("cannot write to standard output: ") + std::strerror(errno);
    return false;
  }
  // Beside the target, the temporary file is on the same file system, which rename needs; the
  // process number keeps runs at the same time apart.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  // O_EXCL refuses a name that already exists. In that case fd is negative and the removal below
  // is skipped, so a file that this call did not create stays.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && WriteFully(fd, bytes);
  // Keeps the reason of a failed open or write before close can overwrite it.
  const int cause = errno;
  // Some file systems report a failed write only at close, so the rename has to wait for its
  // result.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  error = "cannot write '" + path + "': " + std::strerror(ok ? errno : cause);
  if (fd >= 0) std::remove(temporary.c_str());
  return false;
}

}  // namespace

// Reads all the input, converts it in memory and only then touches the output, so IN and OUT may
// name the same file.
int main(int argc, char** argv) {
  TOptions o;
  std::string error;
  if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
    std::fprintf(stderr, "formconv: %s\nTry 'formconv --help' for more information.\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("formconv %s\n", HTMCOMBO_VERSION);
    return 0;
  }
  const std::string& in = o.paths[0];
  const std::string& out = o.paths[1];
  String input;
  if (!ReadInput(in, input, error)) {
    std::fprintf(stderr, "formconv: %s\n", error.c_str());
    return 1;
  }
  // Without a direction, input not recognised as binary is treated as text, so a damaged binary
  // opening is reported as an error in a text.
  const bool toText = o.direction == TDirection::ToText || (o.direction == TDirection::Auto && IsFormData(input));
  String output;
  try {
    // Reached only with an explicit --to-binary, because automatic choice turns binary input into
    // text. The message is clearer than a syntax error from the text parser.
    if (!toText && IsFormData(input)) throw EReadError("this is binary form data already, not a form text");
    output = toText ? FormDataToText(input) : FormTextToData(input);
  } catch (const EReadError& e) {
    std::fprintf(stderr, "formconv: %s: %s\n", DisplayName(in).c_str(), e.what());
    return 1;
  }
  if (!WriteOutput(out, output, error)) {
    std::fprintf(stderr, "formconv: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
