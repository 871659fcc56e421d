#include "app/answer/recipe_pdf.h"

#include "app/answer/printable_text.h"
#include "app/answer/recipe_answer.h"
#include "app/answer/source_date_epoch.h"
#include "core/list_entry_name.h"
#include "files/file_output.h"
#include "printing/pdf_document_printer.h"
#include "printing/recipe_page.h"
#include "product_facts.h"
#include "ui/desktop/locale_marks.h"

#include <QGuiApplication>
#include <QHashSeed>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace App {

namespace {

// "--pdf -" writes to standard output; "./-" names a file.
constexpr std::string_view standardOutputName = "-";

// Qt's own chatter (fonts, platform) has no place in the answer of a command.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", Product::executable, qPrintable(message));
    }
}

} // namespace

std::optional<std::string> writeRecipePdf(const WorkedRecipe& worked, const std::string& path,
                                          const NumberText::NumberFormat& marks,
                                          std::optional<std::int64_t> creationTime) {
    // The print beeps here and prints nothing; the command says why.
    if (!worked.figures) {
        if (worked.entries.empty()) {
            return std::string("nothing to print: ") + BufferData::noSuitableBuffersText;
        }
        return std::string("nothing to print: the recipe needs --concentration and --volume");
    }

    // Judged before Qt opens files of its own: a closed descriptor named by /dev/fd/N is not
    // mistaken for one of Qt's that took its number.
    const std::optional<Files::NamedOutput> named =
        path == standardOutputName ? std::nullopt : std::make_optional<Files::NamedOutput>(path);

    // Fonts need a QGuiApplication; the offscreen platform gives one without any display, and
    // only for this answer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same page makes the same bytes: Qt's hashes order the PDF's fonts, so they are seeded
    // alike on every run; and the date, where one is given, is written in UTC.
    QHashSeed::setDeterministicGlobalSeed();
    if (creationTime) {
        qputenv("TZ", "UTC0");
        tzset();
    }
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    int argc = 1;
    char name[] = "taloren";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);

    Printing::PdfDocumentPrinter printer;
    if (creationTime) {
        printer.setCreationTime(*creationTime);
    }
    // As a print of one copy does it: the margins in the printer's font as it stands, then the
    // page, then the end of the document.
    const Printing::Margins margins = Printing::measureMargins(printer);
    Printing::printRecipePage(printer, *worked.figures, margins, marks);
    const Printing::JobOutcome outcome = printer.endDoc();
    qInstallMessageHandler(previous);
    if (!outcome.accepted) {
        return "cannot make the PDF: " + outcome.reason;
    }
    const std::string_view pdf(printer.document().constData(),
                               static_cast<std::size_t>(printer.document().size()));
    if (path == standardOutputName) {
        if (const auto cause = Files::writeToStandardOutput(pdf)) {
            return "cannot write to standard output: " + *cause;
        }
    } else if (const auto cause = named->write(pdf)) {
        return "cannot write the file: " + *cause;
    }
    return std::nullopt;
}

int answerWithPdf(const RecipeQuestion& question) {
    const NumberText::NumberFormat marks = Gui::numberFormatOf(QLocale());
    const SourceDate date = readSourceDate(std::getenv("SOURCE_DATE_EPOCH"));
    if (!date.problem.empty()) {
        complain(date.problem);
        return 1;
    }
    const std::optional<WorkedRecipe> worked = workOutAsked(question, marks);
    if (!worked) {
        return 1;
    }
    if (const auto failure = writeRecipePdf(*worked, *question.pdf, marks, date.seconds)) {
        complain("--pdf " + printableText(*question.pdf) + ": " + *failure);
        return 1;
    }
    return 0;
}

} // namespace App
