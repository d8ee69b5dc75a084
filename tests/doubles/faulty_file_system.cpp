#include "doubles/faulty_file_system.h"

#include <algorithm>

namespace baudstat {

void FaultyFileSystem::RefuseOpen(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kOpenRead, pattern, error, 0});
}

void FaultyFileSystem::RefuseCreate(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kCreate, pattern, error, 0});
  // A file may also come into being through CreateTemporary, so that way is refused as well.
  RefuseNewFiles(pattern, error);
}

void FaultyFileSystem::RefuseNewFiles(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kCreateTemporary, pattern, error, 0});
}

// One fault holds one running count, so bytes written to different files add up as on a real disk.
// With a limit of 100, a write of 60 succeeds and a second one of 60 stores 40 and then fails.
void FaultyFileSystem::DiskFullAfter(uint64_t bytes, HostError error) {
  Add(Fault{FaultyOperation::kWrite, "*", error, bytes});
}

void FaultyFileSystem::ReadErrorAfter(const std::string& pattern, uint64_t bytes, HostError error) {
  Add(Fault{FaultyOperation::kRead, pattern, error, bytes});
}

void FaultyFileSystem::FailClose(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kClose, pattern, error, 0});
}

void FaultyFileSystem::FailSync(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kSync, pattern, error, 0});
}

void FaultyFileSystem::FailRename(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kRename, pattern, error, 0});
}

void FaultyFileSystem::FailRemove(const std::string& pattern, HostError error) {
  Add(Fault{FaultyOperation::kRemove, pattern, error, 0});
}

void FaultyFileSystem::FailListing(HostError error) { Add(Fault{FaultyOperation::kList, "*", error, 0}); }

// Only listing and Kind fail; opening and creating files need faults of their own.
void FaultyFileSystem::FailDrive(HostError error) {
  FailListing(error);
  Add(Fault{FaultyOperation::kKind, "*", error, 0});
}

// Patterns are tried on the last part of the path, never on the directory. The first fitting fault
// in faults_ wins, and the pointer leads to the stored entry so that Read and Write can advance
// its bytesDone.
FaultyFileSystem::Entry* FaultyFileSystem::Match(FaultyOperation operation, const std::string& path) {
  std::string directory;
  std::string name;
  SplitPath(path, directory, name);
  for (Entry& entry : faults_) {
    if (entry.fault.operation == operation && MatchesDosPattern(entry.fault.pattern, name)) return &entry;
  }
  return nullptr;
}

// The faults handed out through here are counted in faultsGiven_.
HostError FaultyFileSystem::Give(HostError error) {
  ++faultsGiven_;
  return error;
}

// An unknown or closed handle gives an empty name, not an error.
std::string FaultyFileSystem::NameOf(int handle) const {
  const auto found = names_.find(handle);
  return found == names_.end() ? std::string() : found->second;
}

std::string FaultyFileSystem::FaultNameOf(const std::string& path) const {
  const auto found = targets_.find(path);
  return found == targets_.end() ? path : found->second;
}

DirectoryListing FaultyFileSystem::ListDirectory(const std::string& directory) {
  if (const Entry* entry = Match(FaultyOperation::kList, directory)) return {Give(entry->fault.error), {}};
  return inner_.ListDirectory(directory);
}

EntryKindAnswer FaultyFileSystem::Kind(const std::string& path) {
  if (const Entry* entry = Match(FaultyOperation::kKind, path)) return {Give(entry->fault.error), EntryKind::kOther};
  return inner_.Kind(path);
}

HostError FaultyFileSystem::OpenRead(const std::string& path, int& handle) {
  if (const Entry* entry = Match(FaultyOperation::kOpenRead, path)) return Give(entry->fault.error);
  const HostError error = inner_.OpenRead(path, handle);
  // Only an opened file has a handle worth noting; after an error the handle is not used.
  if (error == 0) names_[handle] = path;
  return error;
}

HostError FaultyFileSystem::Create(const std::string& path, int& handle) {
  if (const Entry* entry = Match(FaultyOperation::kCreate, path)) return Give(entry->fault.error);
  const HostError error = inner_.Create(path, handle);
  if (error == 0) names_[handle] = path;
  return error;
}

HostError FaultyFileSystem::CreateTemporary(const std::string& target, std::string& path, int& handle) {
  // Matched on the target, since the temporary path is not known until inner_ has made the file.
  if (const Entry* entry = Match(FaultyOperation::kCreateTemporary, target)) return Give(entry->fault.error);
  const HostError error = inner_.CreateTemporary(target, path, handle);
  if (error == 0) {
    // The handle gets the target's name, so later write, sync and close faults for the target
    // apply to it.
    names_[handle] = target;
    targets_[path] = target;
  }
  return error;
}

HostError FaultyFileSystem::Read(int handle, char* buffer, size_t wanted, size_t& got) {
  Entry* entry = Match(FaultyOperation::kRead, NameOf(handle));
  if (entry == nullptr) return inner_.Read(handle, buffer, wanted, got);
  got = 0;
  // min keeps the unsigned subtraction from wrapping. With a limit of 10, 8 bytes done and 5
  // wanted, left is 2: the caller gets 2 bytes and the error together. Had it wanted just 2, this
  // call would succeed and the next would fail with none.
  const uint64_t left = entry->fault.bytesFirst - std::min(entry->bytesDone, entry->fault.bytesFirst);
  const size_t allowed = static_cast<size_t>(std::min<uint64_t>(wanted, left));
  if (allowed > 0) {
    if (const HostError error = inner_.Read(handle, buffer, allowed, got); error != 0) return error;
    // Counts what was really read, so a short read from inner_ uses up only its own share and the
    // error waits for a later call.
    entry->bytesDone += got;
  }
  // A read that asks past the limit gets the bytes up to it, then the error.
  if (got == left && wanted > allowed) return Give(entry->fault.error);
  return 0;
}

HostError FaultyFileSystem::Write(int handle, const char* data, size_t size) {
  Entry* entry = Match(FaultyOperation::kWrite, NameOf(handle));
  if (entry == nullptr) return inner_.Write(handle, data, size);
  const uint64_t left = entry->fault.bytesFirst - std::min(entry->bytesDone, entry->fault.bytesFirst);
  const size_t allowed = static_cast<size_t>(std::min<uint64_t>(size, left));
  if (allowed > 0) {
    // The bytes that still fit do reach inner_, so a failed write leaves a partly written file
    // behind.
    if (const HostError error = inner_.Write(handle, data, allowed); error != 0) return error;
    entry->bytesDone += allowed;
  }
  if (size > allowed) return Give(entry->fault.error);
  return 0;
}

// Moving does not change bytesDone: a read fault counts bytes delivered, not the offset, so
// reading the same 10 bytes twice counts as 20.
HostError FaultyFileSystem::Seek(int handle, uint64_t offset) {
  if (const Entry* entry = Match(FaultyOperation::kSeek, NameOf(handle))) return Give(entry->fault.error);
  return inner_.Seek(handle, offset);
}

HostError FaultyFileSystem::Sync(int handle) {
  if (const Entry* entry = Match(FaultyOperation::kSync, NameOf(handle))) return Give(entry->fault.error);
  return inner_.Sync(handle);
}

HostError FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  // The new name decides, so a fault on the final file also catches a temporary one being renamed
  // to it.
  if (const Entry* entry = Match(FaultyOperation::kRename, to)) return Give(entry->fault.error);
  const HostError error = inner_.Rename(from, to);
  // The old path no longer stands for the target; left here, a later file of that name would get
  // the target's remove faults.
  if (error == 0) targets_.erase(from);
  return error;
}

HostError FaultyFileSystem::RemoveFile(const std::string& path) {
  // FaultNameOf lets a remove fault set for the target also hit its temporary file.
  if (const Entry* entry = Match(FaultyOperation::kRemove, FaultNameOf(path))) return Give(entry->fault.error);
  const HostError error = inner_.RemoveFile(path);
  if (error == 0) targets_.erase(path);
  return error;
}

HostError FaultyFileSystem::Close(int handle) {
  // Looked up before names_ forgets the handle, or there would be no name to match.
  const Entry* entry = Match(FaultyOperation::kClose, NameOf(handle));
  const HostError error = inner_.Close(handle);
  // Forgotten even when closing fails, so a handle number given out again does not carry the old
  // name.
  names_.erase(handle);
  // The file is closed all the same; only the answer is a failure.
  if (entry != nullptr) return Give(entry->fault.error);
  return error;
}

}  // namespace baudstat

namespace baudstat {

namespace {
// A file with a read fault gives every positional read that fault's error
// at once, leaving the fault's byte count to the sequential reads.
class FailingPositionalReader : public PositionalReader {
 public:
  // The size is the true one, so a caller that plans its reads by Size gets as far as ReadAt and
  // fails there.
  FailingPositionalReader(uint64_t size, HostError error) : size_(size), error_(error) {}
  uint64_t Size() const override { return size_; }
  HostError ReadAt(uint64_t, char*, size_t, size_t& got) const override {
    got = 0;
    return error_;
  }

 private:
  uint64_t size_;
  HostError error_;
};
}  // namespace

HostError FaultyFileSystem::MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) {
  // The real reader is made first, because the failing one takes its size from it; an error from
  // inner_ goes back as it is.
  if (const HostError error = inner_.MakePositionalReader(handle, reader); error != 0) return error;
  if (const Entry* entry = Match(FaultyOperation::kRead, NameOf(handle))) {
    // The choice is made once, so a read fault added later does not touch a reader already handed
    // out. Its errors do not pass through Give and are not counted in faultsGiven_.
    reader = std::make_shared<FailingPositionalReader>(reader->Size(), entry->fault.error);
  }
  return 0;
}

HostError FaultyFileSystem::MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) {
  view = nullptr;
  if (Match(FaultyOperation::kRead, NameOf(handle)) != nullptr) return 0;
  return inner_.MapRead(handle, minimumSize, view);
}

}  // namespace baudstat
