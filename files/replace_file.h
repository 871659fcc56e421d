#pragma once

// A regular file replaced by a document, or made, by the rule careful editors keep: a rename
// only where it loses nothing, else a write in place.
//
// The folder is opened once and every step is taken relative to it, so a folder renamed while
// the document is written still gets it, and nothing is left in either. The copy is made
// without a name (O_TMPFILE) and linked in only once it is complete and flushed; where the file
// system has no unnamed files it gets a hidden name that a terminating signal removes
// (files/name_removed_on_signal.h). A SIGKILL leaves at most an unnamed file, which the file
// system frees.
//
// The copy is renamed over the file only where it keeps all the file had: its owner and
// group, its mode, its access control list and every other extended attribute, and a link
// count of 1 (another name of the file would keep the old content). Where any of these cannot
// be given to the copy, or the folder takes no copy or no rename over the file (not writable, a
// sticky folder and another user's file), the file is written in place, through the descriptor
// opened on it: after the space for the whole document has been reserved (fallocate), so that
// a full disk leaves the old file as it was. Where the file system cannot reserve space, the
// part of the document beyond the old end is written first, which needs the only new blocks an
// overwrite needs on such file systems, and the file cut back to its old length if that fails.
//
// A file the user may not write is refused ("permission denied") and left as it was, whatever
// the folder would allow. Plain C++ over POSIX.

#include <optional>
#include <string>
#include <string_view>

namespace Files {

// path names a regular file or nothing yet, and no symbolic link. Empty when the whole
// document is in place; otherwise the cause in plain words, and the file is as it was.
std::optional<std::string> replaceFile(const std::string& path, std::string_view data);

} // namespace Files
