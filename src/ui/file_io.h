// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

bool FileExists(const std::string& path);

// At most maxBytes from the start of the file; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));

// Whether a file can really be created in the folder (permission bits are not trusted:
// root passes them, a read-only mount does not). Leaves nothing behind.
bool CanCreateFileIn(const std::string& folder);

// Copies a file whole; false when it cannot be read or written.
bool CopyFileTo(const std::string& from, const std::string& to);

// Replaces the file's content so that it is, at every moment, either the whole old
// content or the whole new one: a temporary file "<path>.XXXXXX" in the same folder is
// written, flushed to the disk and renamed over the old one. The new file keeps the old
// one's permission bits; a file that did not exist gets 0666 less the umask, as any new
// file does. On failure nothing of the old file changes, the temporary file is removed
// and the reason is put into *error.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// Removes the temporaries that writes of `path` left behind when their process died.
// A temporary that a running write still holds (another instance of the game) stays.
void RemoveStaleTemporaries(const std::string& path);

// Renames the file to "<path><suffix>", or "<path><suffix>-2", -3 ... when that name is
// taken, never replacing another file; the name it got goes into *keptAs. True also when
// the file has gone meanwhile (*keptAs is then empty).
bool KeepAside(const std::string& path, const std::string& suffix, std::string* keptAs, std::string* error);

}  // namespace ui
