#include "app/recipe_answer.h"

#include "app/command_line.h"
#include "app/printable_text.h"
#include "app/recipe_output.h"
#include "app/recipe_pdf.h"
#include "app/recipe_session.h"
#include "product_facts.h"
#include "ui/desktop/qt_desktop.h"

#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace App {

namespace {

void complain(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", Product::executable, message.c_str());
}

// The answer on stdout; a full disk or a closed pipe is an error, not a silent half answer.
int printAnswer(const std::string& answer) {
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    if (!written || std::fflush(stdout) != 0) {
        complain(std::string("cannot write the answer: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> answerRecipeQuestion(int argc, const char* const* argv) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const CommandLine commandLine = readCommandLine(arguments);
    if (commandLine.request != CommandLineRequest::AnswerRecipe) {
        return std::nullopt;
    }
    // The window's marks, read the window's way: QLocale() of QtCore, which needs no
    // application object and reads LC_ALL, LC_NUMERIC and LANG as the window does.
    const NumberText::NumberFormat marks = Gui::numberFormatOf(QLocale());
    const RecipeQuestion& question = commandLine.recipe;
    const RecipeSession session = workOutRecipe(question, marks);
    if (!session.worked) {
        for (const std::string& complaint : session.complaints) {
            complain(complaint);
        }
        return 1;
    }
    if (question.pdf) {
        const std::optional<std::string> failure =
            writeRecipePdf(*session.worked, *question.pdf, marks);
        if (failure) {
            complain("--pdf " + printableText(*question.pdf) + ": " + *failure);
            return 1;
        }
        return 0;
    }
    return printAnswer(question.json ? recipeAsJson(*session.worked)
                                     : recipeAsText(*session.worked));
}

} // namespace App
