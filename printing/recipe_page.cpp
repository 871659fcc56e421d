/*
 * Turns one buffer recipe into printed documents. The figures are worked out and the margins
 * measured once per run, then the same 22 lines are laid out and closed as a document for each
 * copy. Fonts carry over from one line to the next, so the order of the calls is part of the
 * layout. Drawing ahead goes through the same page routine and the same measuring, which keeps its
 * document equal to the one printed later. The first copy that is not accepted ends the run with a
 * message.
 */
#include "printing/recipe_page.h"

#include "entry/format_text.h"
#include "entry/number_text.h"
#include "entry/round_half_even.h"
#include "product_facts.h"

#include <algorithm>
#include <limits>

namespace Printing {

namespace {

std::string footerLine() {
    return std::string(Product::title) + " - (C) " + Product::copyrightYear + " " +
           Product::rightsHolder;
}

// The clamp comes before the cast, because casting a double outside the range of the integer type
// is undefined: 40000 twips come out as 32767, -40000 as -32768.
std::int16_t toTwips16(double twips) {
    const double whole = NumberText::roundHalfEven(twips);
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(whole, lowest, highest));
}

void emptyLines(PrinterDevice& printer, int count) {
    for (int i = 0; i < count; ++i) {
        printer.endLine();
    }
}

void textLine(PrinterDevice& printer, double x, std::string_view text) {
    printer.setCurrentX(x);
    printer.printPiece(text);
    printer.endLine();
}

// sent: the copies the printing service took, including those it holds in a stopped queue.
std::string failureMessage(const std::string& printerName, const JobOutcome& outcome, int sent,
                           int wanted) {
    const std::string& reason = outcome.reason;
    std::string message = printerName.empty() ? "The recipe could not be printed: " + reason + "."
                                              : "The recipe could not be printed on \"" +
                                                    printerName + "\": " + reason + ".";
    // With the third of five copies refused, sent is 2 and the text gains "Copies sent before: 2
    // of 5." A refused first copy adds nothing here, not even the words about waiting jobs.
    if (sent > 0) {
        message +=
            " Copies sent before: " + std::to_string(sent) + " of " + std::to_string(wanted) + ".";
        if (outcome.earlierJobsWait) {
            message += sent == 1 ? " It may still print when the printer resumes."
                                 : " They may still print when the printer resumes.";
        }
    }
    return message;
}

} // namespace

Margins measureMargins(const PrinterDevice& printer) {
    Margins margins;
    margins.left = toTwips16(printer.textWidth(std::string(20, ' ')));
    // Builds on the left margin as already rounded: 1111.4 for the 20 spaces gives 1111, and 277.8
    // for the 5 more makes 1388.8, so 1389.
    margins.indent = toTwips16(margins.left + printer.textWidth(std::string(5, ' ')));
    return margins;
}

std::string documentName(const BufferData::BufferRecord& record) {
    return record.name + " buffer recipe";
}

// Leaves the printer in bold at size 8 after the footer, so each call sets name, weight and size
// again before its first line. Underlining is not set at the start: it is expected to be off, as
// the page itself leaves it. figures.record must not be null.
void printRecipePage(PrinterDevice& printer, const Recipe::Figures& figures, const Margins& margins,
                     const NumberText::NumberFormat& marks) {
    using NumberText::formatText;
    using NumberText::numberText;
    const BufferData::BufferRecord& record = *figures.record;

    printer.setDocumentName(documentName(record));

    printer.setFontName("Arial");
    printer.setFontBold(true);
    printer.setFontSize(11);
    emptyLines(printer, 5);

    printer.setFontUnderline(true);
    printer.setCurrentX(margins.left);
    printer.printPiece(record.name);
    printer.printPiece(" buffer recipe");
    printer.endLine();
    printer.endLine();
    printer.setFontUnderline(false);
    printer.setFontBold(false);

    printer.setCurrentX(margins.left);
    printer.printPiece("To obtain");
    printer.printPiece(numberText(figures.volume));
    printer.printPiece(" ml of");
    printer.printPiece(numberText(figures.concentration));
    printer.printPiece(" mM ");
    printer.printPiece(record.name);
    printer.printPiece(" buffer (pKa");
    printer.printPiece(numberText(record.pKa));
    printer.printPiece(")");
    printer.endLine();
    printer.endLine();

    printer.setCurrentX(margins.indent);
    printer.printPiece("Dissolve ");
    printer.printPiece(formatText(static_cast<double>(figures.mass), "0.0000", marks));
    printer.printPiece(" g ");
    printer.printPiece(record.reagent + " in about ");
    printer.printPiece(formatText(figures.water, "0", marks));
    printer.printPiece(" ml of pure water");
    printer.endLine();

    printer.setCurrentX(margins.indent);
    printer.printPiece(Recipe::titrantPhrase(figures.concentration));
    printer.printPiece("NaOH ");
    printer.printPiece("to pH");
    // The only number printed as a number, so the only one in the locale's decimal mark.
    printer.printNumber(figures.pH, marks);
    printer.printPiece("at 25\u00B0C");
    printer.endLine();

    printer.setCurrentX(margins.indent);
    printer.printPiece("Make up volume to");
    printer.printPiece(numberText(figures.volume));
    printer.printPiece(" ml");
    printer.endLine();
    emptyLines(printer, 2);

    printer.setFontUnderline(true);
    textLine(printer, margins.left, "ATTENTION");
    printer.setFontUnderline(false);
    textLine(printer, margins.left, "Be aware that the pH will change with temparature,");
    textLine(printer, margins.left, "buffer additives,...");
    emptyLines(printer, 4);

    printer.setCurrentX(margins.left);
    printer.setFontBold(true);
    printer.setFontSize(8);
    printer.printPiece(footerLine());
    printer.endLine();
}

void printRecipe(const RecipeRequest& request, std::uint8_t numCopies, PrinterDevice& printer,
                 PrintFeedback& feedback, const NumberText::NumberFormat& marks) {
    const auto figures =
        Recipe::workOut(request.pH, request.concentration, request.volume, request.position);
    if (!figures) {
        feedback.beep();
        return;
    }
    // Measured in whatever font the printer has now, before the page sets its own.
    const Margins margins = measureMargins(printer);

    feedback.setBusyPointer(true);
    // The copies share one set of margins: a page ends in another font than it was measured in, so
    // measuring inside the loop could shift the second copy against the first.
    for (int copy = 0; copy < numCopies; ++copy) {
        printRecipePage(printer, *figures, margins, marks);
        const JobOutcome outcome = printer.endDoc();
        if (!outcome.accepted) {
            // The pointer goes back before the message box opens. Counting from 0, copy is also
            // the number of copies accepted so far.
            feedback.setBusyPointer(false);
            feedback.showMessage(failureMessage(printer.deviceName(), outcome, copy, numCopies));
            return;
        }
        // Three copies make two calls, with none after the last.
        if (copy + 1 < numCopies) {
            feedback.betweenCopies();
        }
    }
    feedback.setBusyPointer(false);
}

void drawRecipeAhead(const RecipeRequest& request, PrinterDevice& printer,
                     const NumberText::NumberFormat& marks) {
    const auto figures =
        Recipe::workOut(request.pH, request.concentration, request.volume, request.position);
    if (!figures) {
        return;
    }
    // The callback holds the figures and marks by reference, so it must run before this function
    // returns. The margins are an argument, hence measured on the device handed in before the page
    // sets its first font.
    printer.drawAhead([&](PrinterDevice& device) {
        printRecipePage(device, *figures, measureMargins(device), marks);
    });
}

} // namespace Printing
