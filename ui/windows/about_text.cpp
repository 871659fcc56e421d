/*
 * Assembles the About text from the product's facts and a fixed notice, joining the lines in list
 * order; an empty entry becomes a blank line.
 */
#include "ui/windows/about_text.h"

#include "product_facts.h"

#include <initializer_list>

namespace Gui {

std::string aboutText() {
    // Short lines: the dialog centres each one and none may wrap.
    const std::string version = std::string("Version ") + Product::version;
    const std::string rights =
        std::string("Copyright ") + Product::copyrightYear + " " + Product::rightsHolder;
    // The list holds bare pointers, so version and rights must be named strings that live,
    // unchanged, until the loop has read them; temporaries would be gone by then.
    const std::initializer_list<const char*> lines{
        Product::title,
        version.c_str(),
        "",
        rights.c_str(),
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
        // FrmAbout passes the text through withLineBreaks, which turns each pair into a single
        // line break.
        text += "\r\n";
    }
    return text;
}

} // namespace Gui
