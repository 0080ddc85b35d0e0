/*
 * Maps file names to MIME types and MIME types to candidate icon names, using tables that the
 * constructor fills and the lookups only read. AddGlob sorts each pattern into one of three stores
 * by its shape, so that plain names and "*.ext" patterns are found by hash and just the remaining
 * ones need fnmatch. MimeTypeOfName gathers matches from all three and lets Better choose among
 * them. The order of the directories matters: it settles ties between patterns and decides which
 * icon entry is kept for a type.
 */
#include "surface/shell/MimeDatabase.h"

#include <fnmatch.h>

#include <algorithm>
#include <fstream>

#include "surface/core/Strings.h"

namespace {

// These are the characters fnmatch treats specially; a pattern without them can be compared as
// plain text.
bool HasWildcard(std::string_view s) { return s.find_first_of("*?[") != std::string_view::npos; }

// Common types for a machine without the database: extension, MIME type, generic icon.
struct BuiltinType {
  const char* pattern;
  const char* mimeType;
  const char* genericIcon;
};
constexpr BuiltinType kBuiltinTypes[] = {
    {"*.doc", "application/msword", "x-office-document"},
    {"*.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
     "x-office-document"},
    {"*.odt", "application/vnd.oasis.opendocument.text", "x-office-document"},
    {"*.rtf", "application/rtf", "x-office-document"},
    {"*.xls", "application/vnd.ms-excel", "x-office-spreadsheet"},
    {"*.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     "x-office-spreadsheet"},
    {"*.ods", "application/vnd.oasis.opendocument.spreadsheet", "x-office-spreadsheet"},
    {"*.csv", "text/csv", "x-office-spreadsheet"},
    {"*.ppt", "application/vnd.ms-powerpoint", "x-office-presentation"},
    {"*.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation",
     "x-office-presentation"},
    {"*.odp", "application/vnd.oasis.opendocument.presentation", "x-office-presentation"},
    {"*.txt", "text/plain", "text-x-generic"},
    {"*.htm", "text/html", "text-x-generic"},
    {"*.html", "text/html", "text-x-generic"},
    {"*.png", "image/png", "image-x-generic"},
    {"*.jpg", "image/jpeg", "image-x-generic"},
    {"*.jpeg", "image/jpeg", "image-x-generic"},
    {"*.gif", "image/gif", "image-x-generic"},
    {"*.bmp", "image/bmp", "image-x-generic"},
    {"*.mp3", "audio/mpeg", "audio-x-generic"},
    {"*.wav", "audio/x-wav", "audio-x-generic"},
    {"*.mp4", "video/mp4", "video-x-generic"},
    {"*.avi", "video/x-msvideo", "video-x-generic"},
    {"*.zip", "application/zip", "package-x-generic"},
    {"*.tar", "application/x-tar", "package-x-generic"},
    {"*.gz", "application/gzip", "package-x-generic"},
    {"*.sh", "application/x-shellscript", "text-x-script"},
    {"*.exe", "application/x-ms-dos-executable", "application-x-executable"},
    {"*.ttf", "font/ttf", "font-x-generic"},
};

}  // namespace

// Earlier directories take precedence: ReadIconMap keeps the first entry for a type, and patterns
// read first get the lower order number.
TMimeDatabase::TMimeDatabase(const std::vector<std::string>& directories) {
  for (const std::string& dir : directories) {
    ReadGlobs2(dir + "/globs2");
    ReadIconMap(dir + "/icons", icons_);
    ReadIconMap(dir + "/generic-icons", genericIcons_);
  }
  // Tests for patterns taken in, not for files found, so a globs2 file without a single usable
  // line also brings in the built-in table.
  if (globCount_ == 0) {
    for (const BuiltinType& t : kBuiltinTypes) {
      // All built-in patterns share one weight, which leaves length and then table order to decide
      // between them.
      AddGlob(50, t.mimeType, t.pattern, false);
      genericIcons_.emplace(t.mimeType, t.genericIcon);  // the files' entries stay first
    }
  }
}

void TMimeDatabase::AddGlob(int weight, std::string mimeType, std::string pattern,
                            bool caseSensitive) {
  // The running count doubles as the order number, so no two patterns share one and the last
  // tie-break in Better is always decisive.
  Glob g{weight, globCount_++, std::move(mimeType), std::move(pattern), caseSensitive, {}};
  g.match = caseSensitive ? g.pattern : LowerCase(g.pattern);
  // This view points into g.pattern, so the keys below have to be built from it before push_back
  // moves g away.
  std::string_view p = g.pattern;
  if (!HasWildcard(p)) {
    literal_[LowerCase(p)].push_back(std::move(g));
  } else if (p[0] == '*' && !HasWildcard(p.substr(1))) {
    // "*.tar.gz" is stored under ".tar.gz". The key is lower-cased even for a case-sensitive
    // pattern; MimeTypeOfName checks the exact case afterwards.
    suffix_[LowerCase(p.substr(1))].push_back(std::move(g));
  } else {
    other_.push_back(std::move(g));
  }
}

// Lines are "weight:type:pattern[:flags[:...]]"; "#" starts a comment.
void TMimeDatabase::ReadGlobs2(const std::string& path) {
  // A file that cannot be opened makes the first getline fail, so a directory without a database
  // adds nothing.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t c1 = line.find(':');
    if (c1 == std::string::npos) continue;
    size_t c2 = line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    // For "50:text/x-c++src:*.C:cs" the colons are at 2, 16 and 20, giving the pattern "*.C" and
    // the flags "cs". Without a third colon the pattern runs to the end of the line.
    size_t c3 = line.find(':', c2 + 1);
    std::string pattern = line.substr(c2 + 1, c3 == std::string::npos ? std::string::npos
                                                                       : c3 - c2 - 1);
    std::string flags = c3 == std::string::npos ? std::string() : line.substr(c3 + 1);
    // "__NOGLOBS__" is a marker in the pattern field, not something a file name should be matched
    // with.
    if (pattern.empty() || pattern == "__NOGLOBS__") continue;
    int weight = 0;
    try {
      // Throws when the field does not start with a number or the number overflows an int; just
      // that line is dropped then.
      weight = std::stoi(line.substr(0, c1));
    } catch (const std::exception&) {
      continue;
    }
    bool cs = false;
    // Cuts the flags at commas and colons and looks for the exact word "cs", so a longer word that
    // contains it does not count. Empty flags take one harmless pass, and start stays within the
    // string whenever compare uses it.
    for (size_t start = 0; start <= flags.size();) {
      size_t end = flags.find_first_of(",:", start);
      if (end == std::string::npos) end = flags.size();
      if (flags.compare(start, end - start, "cs") == 0) cs = true;
      start = end + 1;
    }
    AddGlob(weight, line.substr(c1 + 1, c2 - c1 - 1), std::move(pattern), cs);
  }
}

// Lines are "type:icon-name"; the first entry for a type wins.
void TMimeDatabase::ReadIconMap(const std::string& path,
                                std::unordered_map<std::string, std::string>& into) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t colon = line.find(':');
    // An entry with no icon name after the colon is skipped, or it would block a usable one for
    // the same type from a later file.
    if (colon == std::string::npos || colon + 1 == line.size()) continue;
    into.emplace(line.substr(0, colon), line.substr(colon + 1));
  }
}

// With equal weights, "*.tar.gz" beats "*.gz" by 8 characters to 4. As this is a strict order over
// all patterns, the winner does not depend on which store is searched first.
bool TMimeDatabase::Better(const Glob& candidate, const Glob* best) {
  if (!best) return true;
  if (candidate.weight != best->weight) return candidate.weight > best->weight;
  if (candidate.pattern.size() != best->pattern.size())
    return candidate.pattern.size() > best->pattern.size();
  // A pattern that had to match the letter case as well is the more specific one.
  if (candidate.caseSensitive != best->caseSensitive) return candidate.caseSensitive;
  return candidate.order < best->order;
}

std::string TMimeDatabase::MimeTypeOfName(std::string_view name) const {
  size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.empty()) return {};
  const std::string original(name);
  // Both spellings are needed: lower for the keys, original for case-sensitive patterns. They have
  // to line up byte for byte, because the suffix loop uses k as an offset into both.
  const std::string lower = LowerCase(name);

  const Glob* best = nullptr;
  // The hash lookup has already matched the lower-cased text, so only case-sensitive patterns need
  // another check. For "a.c", the key ".c" also finds "*.C", but the tail ".c" differs from ".C"
  // and that pattern is passed over.
  auto consider = [&](const std::vector<Glob>& globs, std::string_view originalTail) {
    for (const Glob& g : globs) {
      // A case-sensitive pattern must match the name as written.
      if (g.caseSensitive &&
          originalTail != std::string_view(g.pattern).substr(g.pattern[0] == '*' ? 1 : 0))
        continue;
      if (Better(g, best)) best = &g;
    }
  };
  if (auto it = literal_.find(lower); it != literal_.end()) consider(it->second, original);
  // Tries each tail of the name, longest first: "a.tar.gz" meets ".tar.gz" at k = 1 and ".gz" at k
  // = 5. At k = 0 the "*" stands for nothing, so a file named just ".gz" matches "*.gz".
  for (size_t k = 0; k < lower.size(); ++k) {
    if (auto it = suffix_.find(lower.substr(k)); it != suffix_.end())
      consider(it->second, std::string_view(original).substr(k));
  }
  // These have no key to look up, so each one is tested on every call.
  for (const Glob& g : other_) {
    const std::string& subject = g.caseSensitive ? original : lower;
    if (fnmatch(g.match.c_str(), subject.c_str(), 0) == 0 && Better(g, best)) best = &g;
  }
  return best ? best->mimeType : std::string();
}

std::vector<std::string> TMimeDatabase::IconNamesFor(std::string_view mimeType) const {
  std::vector<std::string> names;
  if (mimeType.empty()) return names;
  // A repeated name keeps its first, better place. With the built-in table "text/plain" gives
  // "text-plain" and "text-x-generic"; the media fallback at the end is the same generic name and
  // is dropped.
  auto add = [&names](std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  };
  const std::string type(mimeType);
  if (auto it = icons_.find(type); it != icons_.end()) add(it->second);
  std::string dashed = type;
  for (char& c : dashed)
    if (c == '/') c = '-';
  add(dashed);
  if (auto it = genericIcons_.find(type); it != genericIcons_.end()) add(it->second);
  // A type without a slash, or with nothing before it, has no media part to build a name from.
  if (size_t slash = type.find('/'); slash != std::string::npos && slash > 0)
    add(type.substr(0, slash) + "-x-generic");
  return names;
}
