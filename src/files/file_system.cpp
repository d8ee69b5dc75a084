#include "files/file_system.h"

namespace baudstat {

namespace {

// DOS folds only the ASCII letters; code page 437 letters above 127 keep
// their case, and so do the host's bytes.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// '*' any run of characters, '?' any one; backtracks to the last '*' only,
// which is enough for patterns without character classes.
bool GlobMatches(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::string_view::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    // Tested before the literal case, so a '*' in the pattern stays a wildcard even when the name
    // holds a '*' too.
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      // The star takes one more character and the rest starts over: "*AB" on "AAB" fails at the
      // second A, then matches from there.
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::string DosSpelling(std::string_view name) {
  std::string spelling(name);
  for (char& c : spelling) c = FoldCase(c);
  return spelling;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (GlobMatches(pattern, name)) return true;
  // To DOS a name without a dot has an empty extension, which ".*" matches:
  // "*.*" finds every name and "ACTIVITY.*" finds "ACTIVITY".
  const bool anyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  if (anyExtension && name.find('.') == std::string_view::npos) {
    return GlobMatches(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory.clear();
    name = path;
    return;
  }
  name = path.substr(slash + 1);
  size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  // "/x" gives "/", while "a//b" gives "a", so JoinPath returns "a/b" for it.
  directory = end == 0 ? std::string("/") : path.substr(0, end);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

std::string ResolveDosName(FileSystem& files, const std::string& path) {
  std::string directory;
  std::string name;
  SplitPath(path, directory, name);
  if (name.empty()) return path;

  if (files.Kind(path).error == 0) return path;

  const DirectoryListing listing = files.ListDirectory(directory.empty() ? "." : directory);
  if (listing.error != 0) return path;
  const std::string* found = nullptr;
  for (const DirEntry& entry : listing.entries) {
    if (entry.name == name) return path;
    if (SameDosName(entry.name, name) && (found == nullptr || entry.name < *found)) found = &entry.name;
  }
  return found == nullptr ? path : JoinPath(directory, *found);
}

HostError OpenReadAsDos(FileSystem& files, const std::string& path, int& handle) {
  const HostError error = files.OpenRead(path, handle);
  // Other errors are final: a file that is denied never leads to opening one in another case.
  if (error != ENOENT) return error;
  const std::string resolved = ResolveDosName(files, path);
  return resolved == path ? error : files.OpenRead(resolved, handle);
}

}  // namespace baudstat
