#include "files/output_target.h"

#include <vector>

namespace baudstat {

namespace {
// As many links in a row as Linux follows before it gives ELOOP.
constexpr int kMostLinks = 40;

// `path` made absolute and without "." or empty components, for a host
// that cannot tell places by their inodes. ".." is kept: behind a link it
// does not lead where the text says.
std::string PlainAbsolute(FileSystem& files, const std::string& path) {
  const std::string whole = !path.empty() && path.front() == '/' ? path : JoinPath(files.CurrentDirectory(), path);
  std::string plain;
  size_t at = 0;
  while (at <= whole.size()) {
    size_t slash = whole.find('/', at);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(at, slash - at);
    if (!part.empty() && part != ".") plain += '/' + part;
    at = slash + 1;
  }
  return plain.empty() ? "/" : plain;
}

std::string KeyOf(const PathFacts& facts) {
  return "inode " + std::to_string(facts.device) + ":" + std::to_string(facts.inode);
}

OutputKind KindOf(const PathFacts& facts) {
  if (facts.stream) return OutputKind::kStream;
  switch (facts.kind) {
    case EntryKind::kFile:
      return OutputKind::kFile;
    case EntryKind::kDirectory:
      return OutputKind::kDirectory;
    default:
      return OutputKind::kOther;
  }
}

// The path a chain of links ends at; the path itself when it is no link.
HostError FollowLinks(FileSystem& files, const std::string& path, std::string& end) {
  end = path;
  for (int hops = 0; files.IsLink(end); ++hops) {
    if (hops == kMostLinks) return ELOOP;
    std::string target;
    if (const HostError error = files.ReadLink(end, target); error != 0) return error;
    std::string directory;
    std::string name;
    SplitPath(end, directory, name);
    end = !target.empty() && target.front() == '/' ? target : JoinPath(directory, target);
  }
  return 0;
}
}  // namespace

std::string EntryKey(FileSystem& files, const std::string& path) {
  PathFacts facts;
  if (files.Facts(path.empty() ? "." : path, facts) != 0) return {};
  return facts.identified ? KeyOf(facts) : "path " + PlainAbsolute(files, path.empty() ? "." : path);
}

HostError FindOutputPlace(FileSystem& files, const std::string& path, OutputPlace& place) {
  place = OutputPlace{};
  place.path = path;
  PathFacts facts;
  const HostError error = files.Facts(path, facts);
  if (error == 0) {
    place.kind = KindOf(facts);
    if (place.kind != OutputKind::kFile) {
      place.key = EntryKey(files, path);
      return 0;
    }
  } else if (error != ENOENT) {
    return error;
  }
  // A file, or nothing yet (a link may lead to a name not yet made, which
  // then becomes the file): found behind its links, to be made there.
  if (const HostError followed = FollowLinks(files, path, place.path); followed != 0) return followed;
  if (error == 0) {
    place.key = EntryKey(files, place.path);
    return 0;
  }
  std::string directory;
  std::string name;
  SplitPath(place.path, directory, name);
  PathFacts where;
  if (const HostError missing = files.Facts(directory.empty() ? "." : directory, where); missing != 0) return missing;
  if (where.kind != EntryKind::kDirectory) return ENOTDIR;
  if (name.empty()) return EISDIR;
  place.kind = OutputKind::kNewFile;
  place.key = EntryKey(files, directory) + " name " + name;
  return 0;
}

HostError ProbeReplacement(FileSystem& files, const OutputPlace& place) {
  std::string temporary;
  int handle = 0;
  if (const HostError error = files.CreateTemporary(place.path, temporary, handle); error != 0) return error;
  files.Close(handle);
  return files.RemoveFile(temporary);
}

}  // namespace baudstat
