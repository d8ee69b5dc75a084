#pragma once
// Views of files mapped into memory, kept safe from the file shrinking under
// them. A read of a mapped page past a file's new end, or one the disk fails
// to give, raises SIGBUS, which would end the program; a view's handler puts
// zeros in place of its missing pages instead and marks the view damaged, so
// that its reader goes on and then reads the file anew.
#include <cstdint>
#include <memory>

#include "files/file_system.h"
#include "host/large_page_probe.h"

namespace baudstat {

// A view gives back the pages read behind its reader this much at a time,
// whole 2 MiB pages only: each time costs every other processor that runs
// one of the program's threads a flush of its address cache, so fewer,
// larger releases cost less.
inline constexpr size_t kReleasedAtOnce = 4 * kLargePage;

// When a file is viewed: always (for tests of the views themselves), or
// only when the page cache holds it mostly in 2 MiB pages. Those map in one
// step each, and the view then saves the copy a read makes; 4 KiB pages are
// each mapped and unmapped on their own, which costs more than the copy,
// the more so on more threads, and a log that a board appends to a line at
// a time is held so.
enum class ViewWhen { kAlways, kInLargePages };

// A view of the first `size` bytes of the open file `fd` (not empty); none
// when the host refuses the mapping, with `error` saying why, or when every
// guard is taken or the page cache holds the file otherwise than `when`
// asks (error 0): the file is then read instead.
std::shared_ptr<const FileView> MapFileView(int fd, uint64_t size, ViewWhen when, int& error);

}  // namespace baudstat
