#include "files/text_files.h"

#include <cerrno>

#include "core/runtime_failure.h"
#include "files/host_errors.h"
#include "files/output_target.h"

namespace baudstat {

namespace {
// The runtime's own numbers for a file number that is not open, and for a
// file used against the way it was opened: mistakes of the program, which
// still end the run the way every failure does.
constexpr int kBadFileNumber = 52;
constexpr int kBadFileMode = 54;

// Large enough that a report goes out in one write.
constexpr size_t kWriteBufferSize = 64 * 1024;

[[noreturn]] void RaiseHostError(HostError error) { throw RuntimeFailure(FailureNumberForErrno(error), error); }

// The directory refuses a new file, for this user or for everyone.
bool IsRefusal(HostError error) { return error == EACCES || error == EPERM || error == EROFS; }
}  // namespace

struct TextFiles::OpenFile {
  int handle = 0;
  bool writing = false;
  std::string pending;
  // For a file written: the name it is to take, the new file's own name,
  // and whether a write has failed, so that it never takes that name.
  std::string target;
  std::string temporary;
  bool failed = false;
};

TextFiles::TextFiles(FileSystem& files) : files_(files) {}

TextFiles::~TextFiles() {
  try {
    CloseAll();
  } catch (const RuntimeFailure&) {
    // Nobody is left to tell; the files are closed all the same.
  }
}

int TextFiles::Store(std::unique_ptr<OpenFile> file) {
  for (size_t slot = 0; slot < open_.size(); ++slot) {
    if (open_[slot] == nullptr) {
      open_[slot] = std::move(file);
      return static_cast<int>(slot + 1);
    }
  }
  open_.push_back(std::move(file));
  return static_cast<int>(open_.size());
}

int TextFiles::OpenInput(const std::string& name) {
  int handle = 0;
  if (const HostError error = OpenReadAsDos(files_, name, handle); error != 0) {
    RaiseHostError(error);
  }
  auto file = std::make_unique<OpenFile>();
  file->handle = handle;
  return Store(std::move(file));
}

int TextFiles::CreateOutput(const std::string& name, NameRule rule) {
  // An existing file that DOS would call by this name is the one replaced,
  // so that no second file differing only in case appears beside it.
  auto file = std::make_unique<OpenFile>();
  file->writing = true;
  file->target = rule == NameRule::kDos ? ResolveDosName(files_, name) : name;
  // What cannot be written as a file is refused now, as opening it would be,
  // not when the finished report is to take its name.
  const EntryKindAnswer target = files_.Kind(file->target);
  const bool exists = target.error == 0;
  const EntryKind kind = target.kind;
  if (exists && kind != EntryKind::kFile) RaiseHostError(kind == EntryKind::kDirectory ? EISDIR : EINVAL);
  HostError error = files_.CreateTemporary(file->target, file->temporary, file->handle);
  if (IsRefusal(error) && exists) {
    // A directory we may not add to, holding a report we may write: the
    // report is rewritten in place, as it always could be.
    file->temporary.clear();
    error = files_.Create(file->target, file->handle);
  }
  if (error != 0) RaiseHostError(error);
  return Store(std::move(file));
}

int TextFiles::CreateExport(const std::string& path) {
  OutputPlace place;
  if (const HostError error = FindOutputPlace(files_, path, place); error != 0) RaiseHostError(error);
  auto file = std::make_unique<OpenFile>();
  file->writing = true;
  file->target = place.path;
  HostError error = 0;
  switch (place.kind) {
    case OutputKind::kStream:
      error = files_.OpenStream(place.path, file->handle);  // no file to replace: written as it goes
      break;
    case OutputKind::kFile:
    case OutputKind::kNewFile:
      error = files_.CreateTemporary(place.path, file->temporary, file->handle);
      break;
    case OutputKind::kDirectory:
      error = EISDIR;
      break;
    case OutputKind::kOther:
      error = EINVAL;
      break;
  }
  if (error != 0) RaiseHostError(error);
  return Store(std::move(file));
}

TextFiles::OpenFile& TextFiles::Lookup(int fileNumber) {
  if (fileNumber < 1 || static_cast<size_t>(fileNumber) > open_.size() || open_[fileNumber - 1] == nullptr) {
    throw RuntimeFailure(kBadFileNumber);
  }
  return *open_[fileNumber - 1];
}

size_t TextFiles::ReadBlock(int fileNumber, char* buffer, size_t size) {
  OpenFile& file = Lookup(fileNumber);
  if (file.writing) throw RuntimeFailure(kBadFileMode);
  size_t got = 0;
  if (const HostError error = files_.Read(file.handle, buffer, size, got); error != 0) RaiseHostError(error);
  return got;
}

void TextFiles::WillRead(int fileNumber) {
  if (IsOpen(fileNumber) && !open_[fileNumber - 1]->writing) files_.WillRead(open_[fileNumber - 1]->handle);
}

std::shared_ptr<const PositionalReader> TextFiles::PositionalReaderFor(int fileNumber) {
  OpenFile& file = Lookup(fileNumber);
  if (file.writing) throw RuntimeFailure(kBadFileMode);
  std::shared_ptr<const PositionalReader> reader;
  if (files_.MakePositionalReader(file.handle, reader) != 0) return nullptr;
  return reader;
}

std::shared_ptr<const FileView> TextFiles::ViewOf(int fileNumber, uint64_t minimumSize) {
  OpenFile& file = Lookup(fileNumber);
  if (file.writing) throw RuntimeFailure(kBadFileMode);
  std::shared_ptr<const FileView> view;
  if (files_.MapRead(file.handle, minimumSize, view) != 0) return nullptr;
  return view;
}

void TextFiles::Write(int fileNumber, std::string_view bytes) {
  OpenFile& file = Lookup(fileNumber);
  if (!file.writing) throw RuntimeFailure(kBadFileMode);
  // A long text goes out a buffer at a time, so that no second copy of it
  // is held on its way to the disk.
  while (true) {
    const size_t room = file.pending.size() < kWriteBufferSize ? kWriteBufferSize - file.pending.size() : 0;
    const std::string_view piece = bytes.substr(0, room);
    file.pending.append(piece);
    bytes.remove_prefix(piece.size());
    if (file.pending.size() < kWriteBufferSize) return;
    Flush(file);
  }
}

void TextFiles::Flush(OpenFile& file) {
  if (file.failed) file.pending.clear();  // it will be removed unread
  if (file.pending.empty()) return;
  // The bytes leave the buffer whatever the outcome: what the disk took is
  // in the file, the rest is lost as it would be on a full disk.
  std::string bytes;
  bytes.swap(file.pending);
  if (const HostError error = files_.Write(file.handle, bytes.data(), bytes.size()); error != 0) {
    file.failed = true;
    RaiseHostError(error);
  }
}

HostError TextFiles::Complete(const OpenFile& file, HostError errorSoFar) {
  if (file.temporary.empty()) return errorSoFar;  // written in place
  HostError error = errorSoFar;
  if (error == 0 && !file.failed) error = files_.Rename(file.temporary, file.target);
  if (error != 0 || file.failed) files_.RemoveFile(file.temporary);
  return error;
}

void TextFiles::Close(int fileNumber) {
  Lookup(fileNumber);
  const std::unique_ptr<OpenFile> file = std::move(open_[fileNumber - 1]);
  // The host's error, and the failure number when one was raised before.
  HostError error = 0;
  int failureNumber = 0;
  try {
    Flush(*file);
  } catch (const RuntimeFailure& failed) {
    failureNumber = failed.number;
    error = failed.hostError;
  }
  if (file->writing && failureNumber == 0 && !file->failed) error = files_.Sync(file->handle);
  const HostError closeError = files_.Close(file->handle);
  if (failureNumber == 0 && error == 0) error = closeError;
  if (file->writing) {
    // A failure already raised is no error of the rename's, but still keeps
    // the new file from taking the old one's place.
    const HostError completed = Complete(*file, failureNumber != 0 && error == 0 ? EIO : error);
    if (failureNumber == 0) error = completed;
  }
  if (failureNumber != 0) throw RuntimeFailure(failureNumber, error);
  if (error != 0) RaiseHostError(error);
}

void TextFiles::AbandonOutputs() {
  for (const auto& file : open_) {
    if (file != nullptr && file->writing) file->failed = true;
  }
}

void TextFiles::CloseAll() {
  int firstFailure = 0;
  for (size_t slot = 0; slot < open_.size(); ++slot) {
    if (open_[slot] == nullptr) continue;
    try {
      Close(static_cast<int>(slot + 1));
    } catch (const RuntimeFailure& failed) {
      if (firstFailure == 0) firstFailure = failed.number;
    }
  }
  open_.clear();
  if (firstFailure != 0) throw RuntimeFailure(firstFailure);
}

bool TextFiles::IsOpen(int fileNumber) const {
  return fileNumber >= 1 && static_cast<size_t>(fileNumber) <= open_.size() && open_[fileNumber - 1] != nullptr;
}

int TextFiles::OpenCount() const {
  int count = 0;
  for (const auto& file : open_) count += file != nullptr ? 1 : 0;
  return count;
}

}  // namespace baudstat
