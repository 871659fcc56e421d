#pragma once

// A temporary file that has no name in its folder: no other user can rename it, put another
// file in its place or cut it short, and nothing of it is left behind however the program ends
// (Cancel, a signal, the display's loss): the file system frees it with its last descriptor.
// A document is written into it, checked through the descriptor and handed on as that
// descriptor, so what goes out is what was checked. Plain C++ over POSIX.

#include <optional>
#include <string>

namespace Files {

// TMPDIR where it is set and not empty, else /tmp.
std::string temporaryFolder();

class UnnamedFile {
public:
    // How the file comes to have no name.
    enum class Way {
        // Made without one (O_TMPFILE), or, where the file system cannot do that, made under a
        // name of its own and unlinked at once.
        best,
        // Only the second of these, for file systems without O_TMPFILE.
        removedName,
    };

    // A new, empty file for reading and writing in folder, readable by its owner alone. Check
    // isOpen(); problem() says why it could not be made.
    static UnnamedFile create(const std::string& folder, Way way = Way::best);

    UnnamedFile() = default;
    ~UnnamedFile();
    UnnamedFile(UnnamedFile&& other) noexcept;
    UnnamedFile& operator=(UnnamedFile&& other) noexcept;
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    // The cause in plain words ("permission denied"); empty when the file was made.
    const std::string& problem() const { return problem_; }

    // The name by which this process, and no other, opens the same file again
    // ("/proc/self/fd/N"), for a library that writes only to files it opens by name.
    std::string ownPath() const;
    // All of its bytes from the first; nothing when they cannot be read.
    std::optional<std::string> contents() const;
    // Why a write into it stopped short without saying so (a library that does not report
    // failed writes): the file size limit (ulimit -f) when the file has reached it, or when one
    // is set and the file system still has room; else a full file system.
    std::string causeOfShortWrite() const;

private:
    int descriptor_ = -1;
    std::string problem_;
};

} // namespace Files
