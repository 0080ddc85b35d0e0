#pragma once
// The freedesktop shared MIME database, read from its generated files: `globs2`
// (file-name patterns to MIME types, with weights) and `icons` / `generic-icons`
// (MIME types to icon names). Only names are matched; file contents are never read.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TMimeDatabase {
 public:
  // Reads the database of each directory (e.g. "/usr/share/mime") that has one. When no
  // directory holds a `globs2` file, a small built-in table of common extensions stands in.
  explicit TMimeDatabase(const std::vector<std::string>& directories);

  // The MIME type of a file name (the part after the last "/"), "" when no pattern
  // matches. Patterns match the lower-cased name unless marked case-sensitive; the
  // highest weight wins, then the longest pattern, then a case-sensitive one, then the
  // first one listed.
  std::string MimeTypeOfName(std::string_view name) const;

  // Icon names for a MIME type, best first: its own icon, the type with "/" made "-",
  // its generic icon, then "<media>-x-generic"; each name once.
  std::vector<std::string> IconNamesFor(std::string_view mimeType) const;

  bool HasGlobs() const { return globCount_ > 0; }

 private:
  struct Glob {
    int weight = 50;
    int order = 0;  // position in the files, for ties
    std::string mimeType;
    std::string pattern;  // as written
    bool caseSensitive = false;
    std::string match;  // the pattern to match with: lower-cased unless case-sensitive
  };

  void AddGlob(int weight, std::string mimeType, std::string pattern, bool caseSensitive);
  void ReadGlobs2(const std::string& path);
  static void ReadIconMap(const std::string& path,
                          std::unordered_map<std::string, std::string>& into);
  static bool Better(const Glob& candidate, const Glob* best);

  // Patterns without wildcards, keyed by their lower-cased text; "*" followed by
  // wildcard-free text, keyed by the lower-cased text after the "*"; all others.
  std::unordered_map<std::string, std::vector<Glob>> literal_;
  std::unordered_map<std::string, std::vector<Glob>> suffix_;
  std::vector<Glob> other_;
  int globCount_ = 0;

  std::unordered_map<std::string, std::string> icons_;
  std::unordered_map<std::string, std::string> genericIcons_;
};
