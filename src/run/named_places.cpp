#include "run/named_places.h"

#include <algorithm>
#include <tuple>

namespace baudstat {

namespace {
constexpr const char* kLogPattern = "ACTIVITY.*";
// A board of every node holds 250 logs; the line names the first few.
constexpr size_t kLogsNamed = 8;

// Extensions in the order of the numbers they spell: shorter first, then
// by their characters.
bool ByExtension(const std::string& first, const std::string& second) {
  return std::make_tuple(first.size(), first) < std::make_tuple(second.size(), second);
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  const size_t named = std::min(names.size(), kLogsNamed);
  for (size_t index = 0; index < named; ++index) text += (index == 0 ? "" : ", ") + names[index];
  if (names.size() > named) text += " and " + std::to_string(names.size() - named) + " more";
  return text;
}
}  // namespace

std::string InDirectory(const std::string& name, const std::string& directory) {
  if (name.starts_with('/')) return name;
  return name + " in " + directory;
}

std::string ConfigSearchNote(const std::string& directory, const std::optional<std::string>& path) {
  const std::string looked = "looked for MAKEWILD.DAT in " + directory;
  if (!path) return looked + "; PATH is not set";
  return looked + ", then along PATH (" + *path + ")";
}

std::vector<std::string> LogsIn(FileSystem& files, const std::string& directory) {
  const DirectoryListing listing = files.ListDirectory(directory);
  if (listing.error != 0) return {};
  std::vector<std::string> logs;
  for (const DirEntry& entry : listing.entries) {
    if (entry.kind != EntryKind::kDirectory && MatchesDosPattern(kLogPattern, entry.name)) logs.push_back(entry.name);
  }
  std::sort(logs.begin(), logs.end(), ByExtension);
  return logs;
}

std::string NoLogFoundNote(const std::string& firstLog, const std::string& lastLog, const std::string& directory,
                           const std::vector<std::string>& logsThere) {
  const std::string chosen =
      firstLog == lastLog ? firstLog + " is not" : "none of " + firstLog + " to " + lastLog + " is";
  const std::string there = logsThere.empty() ? "no ACTIVITY.* file there" : "logs there: " + Listed(logsThere);
  return "no activity log found: " + chosen + " in " + directory + " (" + there + ")";
}

void SubjectKeepingProgress::Looking(int32_t node) {
  subject_ = "looking for " + LogOf(node);
  shown_.Looking(node);
}

void SubjectKeepingProgress::Reading(int32_t node) {
  subject_ = "reading " + LogOf(node);
  shown_.Reading(node);
}

void SubjectKeepingProgress::Read(int32_t node, int32_t downloadsShown) {
  subject_.clear();
  shown_.Read(node, downloadsShown);
}

std::string SubjectKeepingProgress::LogOf(int32_t node) const {
  const auto index = static_cast<size_t>(node - firstNode_);
  const std::string name = index < logNames_.size() ? logNames_[index] : "ACTIVITY." + std::to_string(node);
  return InDirectory(name, directory_);
}

}  // namespace baudstat
