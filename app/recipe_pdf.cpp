#include "app/recipe_pdf.h"

#include "core/list_entry_name.h"
#include "printing/pdf_file_printer.h"
#include "printing/recipe_page.h"
#include "product_facts.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace App {

namespace {

// Qt's own chatter (fonts, platform) has no place in the answer of a command.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", Product::executable, qPrintable(message));
    }
}

} // namespace

std::optional<std::string> writeRecipePdf(const WorkedRecipe& worked, const std::string& path,
                                          const NumberText::NumberFormat& marks) {
    // The print beeps here and prints nothing; the command says why.
    if (!worked.figures) {
        if (worked.entries.empty()) {
            return std::string("nothing to print: ") + BufferData::noSuitableBuffersText;
        }
        return std::string("nothing to print: the recipe needs --concentration and --volume");
    }

    // Fonts need a QGuiApplication; the offscreen platform gives one without any display, and
    // only for this answer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    int argc = 1;
    char name[] = "taloren";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);

    Printing::PdfFilePrinter printer(QFile::decodeName(QByteArray::fromStdString(path)));
    // As a print of one copy does it: the margins in the printer's font as it stands, then the
    // page, then the end of the document.
    const Printing::Margins margins = Printing::measureMargins(printer);
    Printing::printRecipePage(printer, *worked.figures, margins, marks);
    const Printing::JobOutcome outcome = printer.endDoc();
    qInstallMessageHandler(previous);
    if (!outcome.accepted) {
        return "cannot write the file: " + outcome.reason;
    }
    return std::nullopt;
}

} // namespace App
