#include "app/answer/standard_output.h"

#include "files/file_size_signal.h"
#include "files/stream_output.h"
#include "product_facts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace App {

int printAnswer(std::string_view text) {
    // Straight to the descriptor, which may be non-blocking (a caller's pipe): the write waits
    // for a slow reader where stdio would give up after a buffer. A reader that has gone ends
    // the program by SIGPIPE, silently, as it ends other tools.
    std::fflush(stdout);
    const Files::FileSizeSignalIgnored ignored; // beyond ulimit -f: a message, not a silent end
    const int error = Files::writeWhole(STDOUT_FILENO, text);
    if (error == 0) {
        return 0;
    }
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
