#include "about_text.h"

#include "program_title.h"

#include <array>

namespace Ui {

std::string aboutText() {
    // Short lines: the dialog centres each one and none may wrap.
    static constexpr std::array lines{
        programTitle,
        "Version 1.00",
        "",
        "Copyright 2026 Taloren Morvane contributors",
        "",
        "THIS SOFTWARE IS FREEWARE.",
        "",
        "THIS SOFTWARE IS PROVIDED \"AS IS\",",
        "WITHOUT WARRANTY OF ANY KIND, EXPRESS",
        "OR IMPLIED, INCLUDING BUT NOT LIMITED",
        "TO THE WARRANTIES OF MERCHANTABILITY,",
        "FITNESS FOR A PARTICULAR PURPOSE AND",
        "NONINFRINGEMENT, AND ANY WARRANTY THAT",
        "ITS RECIPES ARE CORRECT. IN NO EVENT",
        "SHALL THE AUTHORS OR RIGHTS HOLDERS BE",
        "LIABLE FOR ANY CLAIM, DAMAGES OR OTHER",
        "LIABILITY, WHETHER IN AN ACTION OF",
        "CONTRACT, TORT OR OTHERWISE, ARISING",
        "FROM, OUT OF OR IN CONNECTION WITH THE",
        "SOFTWARE, ITS RESULTS OR THE USE OR",
        "OTHER DEALINGS IN THE SOFTWARE.",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace Ui
