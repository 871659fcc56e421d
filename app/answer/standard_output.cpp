#include "app/answer/standard_output.h"

#include "product_facts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace App {

int printAnswer(std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (written && std::fflush(stdout) == 0) {
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    std::fprintf(stderr, "%s: cannot write the answer: %s\n", Product::executable,
                 std::strerror(error));
    return 1;
}

void holdClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() gives the lowest free number: this very one, the lower ones being open.
        const int held = open("/dev/null", O_RDONLY);
        if (held != -1 && held != stream) {
            dup2(held, stream);
            close(held);
        }
    }
}

} // namespace App
