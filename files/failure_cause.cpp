#include "files/failure_cause.h"

#include <cerrno>
#include <cstring>

namespace Files {

std::string causeOf(int error) {
    switch (error) {
    case ENOSPC:
        return "no space left on the device";
    case EDQUOT:
        return "the disk quota is used up";
    case EFBIG:
        return "the file would grow beyond the size allowed";
    case EACCES:
        return "permission denied";
    case EPERM:
        return "operation not permitted";
    case EROFS:
        return "the file system is read-only";
    case ENOTDIR:
        return "a part of the name is not a folder";
    case ELOOP:
        return "its symbolic links go round in a loop";
    case ENAMETOOLONG:
        return "the name is too long";
    case EIO:
        return "input/output error";
    case EPIPE:
        return "the reading end of the pipe is closed";
    case EBADF:
        return "it is not open for writing";
    default:
        std::string text = std::strerror(error);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        }
        return text;
    }
}

} // namespace Files
