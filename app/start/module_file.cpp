/*
 * Checks an open file's ELF headers against the size fstat gives, going from the file header to
 * the tables it points at and then to the segments. Each step relies on bounds the one before has
 * proved, so the order matters. Reading with pread leaves the descriptor's file position where it
 * was.
 */
#include "app/start/module_file.h"

#include <cstdint>
#include <cstring>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The program's own ELF header, where the linker puts it.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace App {

namespace {

// `count` entries of `entrySize` bytes from `offset` lie inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
            std::uint64_t size) {
    // Dividing the room left, instead of multiplying count by entrySize, cannot overflow, and
    // offset <= size keeps the subtraction from wrapping. With size 1000, offset 900 and entries
    // of 56 bytes, 100 / 56 gives 1, so a second entry is refused.
    return offset <= size && (entrySize == 0 || count <= (size - offset) / entrySize);
}

bool readAt(int descriptor, void* into, std::size_t length, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t got = pread(descriptor, bytes, length, static_cast<off_t>(offset));
        // Zero means the file ended early, which can happen if it shrank after fstat.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

bool isWholeSharedObject(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header{};
    if (size < sizeof header || !readAt(descriptor, &header, sizeof header, 0)) {
        return false;
    }
    const ElfW(Ehdr)& own = __ehdr_start;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine ||
        header.e_type != ET_DYN) {
        return false;
    }
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr)) ||
        !inside(header.e_phoff, header.e_phnum, header.e_phentsize, size)) {
        return false;
    }
    // A file with no section table passes, since loading needs only the program headers.
    if (header.e_shnum != 0 &&
        (header.e_shentsize != sizeof(ElfW(Shdr)) ||
         !inside(header.e_shoff, header.e_shnum, header.e_shentsize, size))) {
        return false;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(descriptor, segments.data(), segments.size() * sizeof(ElfW(Phdr)),
                header.e_phoff)) {
        return false;
    }
    for (const ElfW(Phdr) & segment : segments) {
        const bool read = segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC;
        // p_filesz, not p_memsz: the rest of a segment is zero-filled memory with no bytes in the
        // file.
        if (read && !inside(segment.p_offset, segment.p_filesz, 1, size)) {
            return false;
        }
    }
    return true;
}

} // namespace App
