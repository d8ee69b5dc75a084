#include "doubles/memory_file_system.h"

#include <algorithm>
#include <cerrno>

namespace baudstat {

// CheckParents looks the root up like any other directory, so it has to be there before the first
// path is added.
MemoryFileSystem::MemoryFileSystem() { nodes_["/"] = Node{EntryKind::kDirectory, {}}; }

// Works on the text alone, so ".." is resolved without asking whether the directory before it
// exists. With "/bbs" current, "../wildcat//X" becomes "/bbs/../wildcat//X" and then "/wildcat/X".
// An empty path gives the current directory, and ".." at the root stays there.
std::string MemoryFileSystem::Normalise(const std::string& path) const {
  const std::string whole = (!path.empty() && path[0] == '/') ? path : current_ + '/' + path;
  std::vector<std::string> parts;
  size_t start = 0;
  // With start equal to the size the part is empty and skipped; end + 1 then passes the size and
  // ends the loop.
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string absolute;
  for (const std::string& part : parts) absolute += '/' + part;
  return absolute.empty() ? std::string("/") : absolute;
}

// Goes up to the root first and checks on the way down, so the topmost fault decides the error.
// "/bbs/ACTIVITY.1/X" gives ENOTDIR when ACTIVITY.1 is a file. The path itself is not looked up.
HostError MemoryFileSystem::CheckParents(const std::string& absolute) const {
  if (absolute == "/") return 0;
  std::string directory;
  std::string name;
  SplitPath(absolute, directory, name);
  if (const HostError error = CheckParents(directory); error != 0) return error;
  const auto found = nodes_.find(directory);
  if (found == nodes_.end()) return ENOENT;
  if (found->second.kind != EntryKind::kDirectory) return ENOTDIR;
  return 0;
}

// Sets the absolute path even when it returns an error.
HostError MemoryFileSystem::Find(const std::string& path, std::string& absolute) const {
  absolute = Normalise(path);
  if (const HostError error = CheckParents(absolute); error != 0) return error;
  return nodes_.count(absolute) == 0 ? ENOENT : 0;
}

void MemoryFileSystem::MakeParents(const std::string& absolute) {
  if (absolute == "/") return;
  std::string directory;
  std::string name;
  SplitPath(absolute, directory, name);
  MakeParents(directory);
  // Makes a missing node; for one already there only the kind is set.
  nodes_[directory].kind = EntryKind::kDirectory;
}

// Replaces a node already at the path, so its old contents go; AddFile has to fill in the text
// afterwards.
void MemoryFileSystem::AddNode(const std::string& path, EntryKind kind) {
  const std::string absolute = Normalise(path);
  MakeParents(absolute);
  nodes_[absolute] = Node{kind, {}};
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& contents) {
  AddNode(path, EntryKind::kFile);
  nodes_[Normalise(path)].contents = contents;
}

void MemoryFileSystem::AddDirectory(const std::string& path) { AddNode(path, EntryKind::kDirectory); }

void MemoryFileSystem::AddOther(const std::string& path) { AddNode(path, EntryKind::kOther); }

void MemoryFileSystem::Remove(const std::string& path) {
  const std::string absolute = Normalise(path);
  if (absolute == "/") return;
  // The slash keeps the removal of "/bbs" from taking "/bbs2" along.
  const std::string below = absolute + '/';
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const bool inside = it->first == absolute || it->first.compare(0, below.size(), below) == 0;
    it = inside ? nodes_.erase(it) : std::next(it);
  }
}

void MemoryFileSystem::SetCurrentDirectory(const std::string& path) {
  const std::string absolute = Normalise(path);
  const auto found = nodes_.find(absolute);
  if (found == nodes_.end() || found->second.kind != EntryKind::kDirectory) AddDirectory(absolute);
  current_ = absolute;
}

bool MemoryFileSystem::Exists(const std::string& path) const {
  std::string absolute;
  return Find(path, absolute) == 0;
}

std::string MemoryFileSystem::Contents(const std::string& path) const {
  std::string absolute;
  if (Find(path, absolute) != 0) return std::string();
  return nodes_.at(absolute).contents;
}

DirectoryListing MemoryFileSystem::ListDirectory(const std::string& directory) {
  std::string absolute;
  if (const HostError error = Find(directory, absolute); error != 0) return {error, {}};
  if (nodes_.at(absolute).kind != EntryKind::kDirectory) return {ENOTDIR, {}};
  DirectoryListing listing;
  std::vector<DirEntry>& entries = listing.entries;
  const std::string prefix = absolute == "/" ? absolute : absolute + '/';
  for (auto it = nodes_.upper_bound(prefix); it != nodes_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    const std::string name = it->first.substr(prefix.size());
    if (name.find('/') != std::string::npos) continue;
    entries.push_back(DirEntry{name, it->second.kind, name[0] == '.'});
  }
  return listing;
}

EntryKindAnswer MemoryFileSystem::Kind(const std::string& path) {
  std::string absolute;
  if (const HostError error = Find(path, absolute); error != 0) return {error, EntryKind::kOther};
  return {0, nodes_.at(absolute).kind};
}

int MemoryFileSystem::Register(const std::string& absolute, bool writing) {
  // Numbers are not reused, so a closed handle stays unknown and gives EBADF.
  const int handle = nextHandle_++;
  open_[handle] = OpenNode{absolute, 0, writing};
  return handle;
}

HostError MemoryFileSystem::OpenRead(const std::string& path, int& handle) {
  std::string absolute;
  if (const HostError error = Find(path, absolute); error != 0) return error;
  const EntryKind kind = nodes_.at(absolute).kind;
  if (kind == EntryKind::kDirectory) return EISDIR;
  if (kind == EntryKind::kOther) return EINVAL;
  handle = Register(absolute, false);
  // Noted only here, after the checks, so that refused opens leave no record.
  reads_.push_back({absolute, false});
  return 0;
}

HostError MemoryFileSystem::Create(const std::string& path, int& handle) {
  const std::string absolute = Normalise(path);
  if (const HostError error = CheckParents(absolute); error != 0) return error;
  if (absolute == "/") return EISDIR;
  const auto found = nodes_.find(absolute);
  if (found != nodes_.end() && found->second.kind == EntryKind::kDirectory) return EISDIR;
  if (found != nodes_.end() && found->second.kind == EntryKind::kOther) return EINVAL;
  // An existing file is emptied, as with a truncating open.
  nodes_[absolute] = Node{EntryKind::kFile, {}};
  handle = Register(absolute, true);
  return 0;
}

// A handle serves one direction: writing to one opened for reading gives EBADF. The pointer given
// back holds until that handle is closed.
HostError MemoryFileSystem::OpenAs(int handle, bool writing, OpenNode*& open) {
  const auto found = open_.find(handle);
  if (found == open_.end() || found->second.writing != writing) return EBADF;
  // A file removed while open has nothing left to read or write.
  if (nodes_.count(found->second.path) == 0) return EIO;
  open = &found->second;
  return 0;
}

HostError MemoryFileSystem::Read(int handle, char* buffer, size_t wanted, size_t& got) {
  got = 0;
  OpenNode* open = nullptr;
  if (const HostError error = OpenAs(handle, false, open); error != 0) return error;
  const std::string& contents = nodes_.at(open->path).contents;
  // A position at or past the end is a plain end of file with got at 0. Without this test the
  // unsigned subtraction below would wrap after a seek beyond the end.
  if (open->position >= contents.size()) return 0;
  got = std::min<uint64_t>(wanted, contents.size() - open->position);
  contents.copy(buffer, got, open->position);
  open->position += got;
  return 0;
}

HostError MemoryFileSystem::Write(int handle, const char* data, size_t size) {
  OpenNode* open = nullptr;
  if (const HostError error = OpenAs(handle, true, open); error != 0) return error;
  std::string& contents = nodes_.at(open->path).contents;
  // A write past the end fills the gap with zero bytes: 3 bytes at position 5 of a 2-byte file
  // make it 8 long, bytes 2 to 4 being zero.
  if (contents.size() < open->position + size) contents.resize(open->position + size, '\0');
  contents.replace(open->position, size, data, size);
  open->position += size;
  return 0;
}

HostError MemoryFileSystem::Seek(int handle, uint64_t offset) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return EBADF;
  found->second.position = offset;
  return 0;
}

HostError MemoryFileSystem::Close(int handle) {
  return open_.erase(handle) == 0 ? EBADF : 0;
}

HostError MemoryFileSystem::CreateTemporary(const std::string& target, std::string& path, int& handle) {
  const std::string absoluteTarget = Normalise(target);
  if (const HostError error = CheckParents(absoluteTarget); error != 0) return error;
  std::string directory;
  std::string name;
  SplitPath(absoluteTarget, directory, name);
  std::string absolute;
  // The counter is shared by all targets; the first temporary for "BAUDSTAT.7" is ".BAUDSTAT.7.1".
  // The target itself need not exist, only its directory.
  do {
    absolute = JoinPath(directory, "." + name + "." + std::to_string(nextTemporary_++));
  } while (nodes_.count(absolute) != 0);
  nodes_[absolute] = Node{EntryKind::kFile, {}};
  handle = Register(absolute, true);
  path = absolute;
  return 0;
}

HostError MemoryFileSystem::Sync(int handle) {
  if (open_.count(handle) == 0) return EBADF;
  ++syncs_;
  return 0;
}

HostError MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string source;
  if (const HostError error = Find(from, source); error != 0) return error;
  const std::string destination = Normalise(to);
  if (const HostError error = CheckParents(destination); error != 0) return error;
  const auto existing = nodes_.find(destination);
  if (existing != nodes_.end() && existing->second.kind == EntryKind::kDirectory) return EISDIR;
  if (nodes_.at(source).kind == EntryKind::kDirectory) return EINVAL;  // files only
  // Without this return the erase below would delete the file that was to be kept.
  if (source == destination) return 0;
  // An existing file at the destination is replaced. Handles opened under the old name keep that
  // path, so their reads and writes then give EIO.
  nodes_[destination] = nodes_.at(source);
  nodes_.erase(source);
  return 0;
}

HostError MemoryFileSystem::RemoveFile(const std::string& path) {
  std::string absolute;
  if (const HostError error = Find(path, absolute); error != 0) return error;
  if (nodes_.at(absolute).kind == EntryKind::kDirectory) return EISDIR;
  nodes_.erase(absolute);
  return 0;
}

}  // namespace baudstat

namespace baudstat {

HostError MemoryPositionalReader::ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const {
  got = 0;
  if (offset >= contents_.size()) return 0;
  // The minimum is taken in 64 bits, before the cast, so a large remainder can't be cut short.
  got = static_cast<size_t>(std::min<uint64_t>(wanted, contents_.size() - offset));
  contents_.copy(buffer, got, static_cast<size_t>(offset));
  return 0;
}

// Needs a handle opened for reading; its position plays no part, and later writes to the file
// don't reach the reader.
HostError MemoryFileSystem::MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) {
  OpenNode* open = nullptr;
  if (const HostError error = OpenAs(handle, false, open); error != 0) return error;
  reader = std::make_shared<MemoryPositionalReader>(nodes_.at(open->path).contents);
  return 0;
}

MemoryFileView::MemoryFileView(std::string contents, bool damaged) : contents_(std::move(contents)), damaged_(damaged) {
  if (damaged_) std::fill(contents_.begin() + static_cast<std::ptrdiff_t>(contents_.size() / 2), contents_.end(), '\0');
}

HostError MemoryFileSystem::MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) {
  view = nullptr;
  OpenNode* open = nullptr;
  if (const HostError error = OpenAs(handle, false, open); error != 0) return error;
  const std::string& contents = nodes_.at(open->path).contents;
  if (views_ == Views::kNone || contents.empty() || contents.size() < minimumSize) return 0;
  view = std::make_shared<MemoryFileView>(contents, views_ == Views::kDamaged);
  ++viewsMade_;
  return 0;
}

}  // namespace baudstat
