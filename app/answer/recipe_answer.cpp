#include "app/answer/recipe_answer.h"

#include "app/answer/batch_answer.h"
#include "app/answer/printable_text.h"
#include "app/answer/recipe_output.h"
#include "app/answer/recipe_session.h"
#include "app/answer/standard_output.h"
#include "app/answer/table_output.h"
#include "core/buffer_table.h"
#include "product_facts.h"
#include "ui/desktop/locale_marks.h"

#include <QLocale>
#include <cstdio>

namespace App {

void complain(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", Product::executable, message.c_str());
}

std::optional<WorkedRecipe> workOutAsked(const RecipeQuestion& question,
                                         const NumberText::NumberFormat& marks) {
    RecipeSession session = workOutRecipe(question, marks);
    for (const std::string& note : session.notes) {
        complain(note);
    }
    for (const std::string& complaint : session.complaints) {
        complain(complaint);
    }
    return std::move(session.worked);
}

int answerRecipeQuestion(const RecipeQuestion& question) {
    // The window's marks, read the window's way: QLocale() of QtCore, which needs no
    // application object and reads LC_ALL, LC_NUMERIC and LANG as the window does.
    const NumberText::NumberFormat marks = Gui::numberFormatOf(QLocale());
    if (question.batch) {
        return answerBatch(question, marks);
    }
    if (question.list) {
        if (BufferData::bufferCount == 0) {
            BufferData::loadBufferTable();
        }
        return printAnswer(question.json  ? tableAsJson()
                           : question.csv ? tableAsCsv()
                                          : tableAsText(marks));
    }
    const std::optional<WorkedRecipe> worked = workOutAsked(question, marks);
    if (!worked) {
        return 1;
    }
    return printAnswer(question.json  ? recipeAsJson(*worked, question.all)
                       : question.csv ? recipeAsCsv(*worked)
                                      : recipeAsText(*worked));
}

} // namespace App
