/*
 * Imitates a printer in memory: the setters change a font and a horizontal position and log an
 * event for each call, and printed text gathers in one open line. endLine moves that line to the
 * page, and endDoc turns the page into a finished document or refuses it. The printer list keeps
 * one such printer as current and swaps in a new one when a position is made current, so its log
 * and documents start empty.
 */
#include "tests/support/recording_printer.h"

#include <utility>

namespace TestSupport {

namespace {

// Bytes of the form 10xxxxxx continue a character, so only the others count: "é" is the two bytes
// C3 A9 and counts as 1.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace

// At 10 points "abc" is 3 * 50 = 150 twips wide, and 165 in bold.
double RecordingPrinter::modelWidth(const FontState& font, std::string_view text) {
    const double perCharacter = font.size * 5.0 * (font.bold ? 1.1 : 1.0);
    return static_cast<double>(codePoints(text)) * perCharacter;
}

RecordingPrinter::RecordingPrinter(std::string name, FontState initial, WidthModel width)
    : name_(std::move(name)), font_(std::move(initial)), width_(std::move(width)) {}

void RecordingPrinter::record(PrintEvent::Kind kind, std::string text, double value) {
    events_.push_back(PrintEvent{kind, std::move(text), value});
}

void RecordingPrinter::setFontName(const std::string& name) {
    font_.name = name;
    record(PrintEvent::Kind::FontName, name, 0.0);
}

void RecordingPrinter::setFontBold(bool bold) {
    font_.bold = bold;
    record(PrintEvent::Kind::FontBold, {}, bold ? 1.0 : 0.0);
}

void RecordingPrinter::setFontSize(double points) {
    font_.size = points;
    record(PrintEvent::Kind::FontSize, {}, points);
}

void RecordingPrinter::setFontUnderline(bool underline) {
    font_.underline = underline;
    record(PrintEvent::Kind::FontUnderline, {}, underline ? 1.0 : 0.0);
}

void RecordingPrinter::setCurrentX(double twips) {
    x_ = twips;
    record(PrintEvent::Kind::CurrentX, {}, twips);
}

double RecordingPrinter::textWidth(std::string_view text) const {
    events_.push_back(PrintEvent{PrintEvent::Kind::TextWidth, std::string(text), 0.0});
    return width_(font_, text);
}

void RecordingPrinter::printPiece(std::string_view text) {
    record(PrintEvent::Kind::Piece, std::string(text), 0.0);
    // The line's x is fixed by its first piece, before x_ moves past the text; a later setCurrentX
    // shifts x_ but not the line's start.
    if (!lineStarted_) {
        line_.x = x_;
        lineStarted_ = true;
    }
    line_.text += text;
    x_ += width_(font_, text);
}

void RecordingPrinter::printNumber(double value, const NumberText::NumberFormat& marks) {
    const std::string text = Printing::numberItemText(value, marks);
    record(PrintEvent::Kind::Number, text, value);
    if (!lineStarted_) {
        line_.x = x_;
        lineStarted_ = true;
    }
    line_.text += text;
    x_ += width_(font_, text);
}

void RecordingPrinter::endLine() {
    record(PrintEvent::Kind::LineEnd, {}, 0.0);
    line_.font = font_;
    page_.push_back(std::move(line_));
    line_ = PrintedLine{};
    lineStarted_ = false;
    x_ = 0.0;
}

void RecordingPrinter::drawAhead(const std::function<void(Printing::PrinterDevice&)>& layOut) {
    RecordingPrinter ahead(name_, font_, width_);
    layOut(ahead);
    ahead.endDoc();
    // The fresh printer has no refusal set, so its endDoc leaves a document for front(), an empty
    // one if nothing was printed.
    drawnAhead_ = ahead.documents().front();
}

Printing::JobOutcome RecordingPrinter::endDoc() {
    record(PrintEvent::Kind::EndDoc, {}, 0.0);
    if (lineStarted_) {
        // A line still open at the end of the document is printed all the same.
        line_.font = font_;
        page_.push_back(std::move(line_));
        line_ = PrintedLine{};
        lineStarted_ = false;
    }
    ++documentsEnded_;
    x_ = 0.0;
    // Page and name are taken out before the refusal is decided, so a refused document leaves
    // nothing behind for the next one. The count above includes refused documents: with
    // refuseFrom_ 2 the first is accepted and later ones are refused.
    PrintedDocument page = std::move(page_);
    page_.clear();
    std::string name = std::exchange(documentName_, {});
    if (refuseFrom_ > 0 && documentsEnded_ >= refuseFrom_) {
        return Printing::JobOutcome{false, refusal_, refusalJobsWait_};
    }
    documents_.push_back(std::move(page));
    documentNames_.push_back(std::move(name));
    return {};
}

void RecordingPrinter::refuseFromDocument(int document, std::string reason, bool earlierJobsWait) {
    refuseFrom_ = document;
    refusal_ = std::move(reason);
    refusalJobsWait_ = earlierJobsWait;
}

// installed_ is declared before names_, so it is copied before names is moved from; the other
// order would leave it empty.
RecordingPrinterList::RecordingPrinterList(std::vector<std::string> names, int defaultPosition)
    : installed_(names), names_(std::move(names)) {
    const bool hasDefault =
        defaultPosition >= 0 && defaultPosition < static_cast<int>(names_.size());
    current_ = std::make_unique<RecordingPrinter>(
        hasDefault ? names_[static_cast<std::size_t>(defaultPosition)] : std::string{});
}

void RecordingPrinterList::readInstalled() {
    // The hook runs before the copy, so names it sets with setInstalled are found by this same
    // read.
    if (onRead_) {
        onRead_();
    }
    names_ = installed_;
    ++reads_;
}

std::string RecordingPrinterList::deviceName(int position) const {
    if (position < 0 || position >= count()) {
        return {};
    }
    return names_[static_cast<std::size_t>(position)];
}

void RecordingPrinterList::makeCurrent(int position) {
    if (position < 0 || position >= count()) {
        return;
    }
    madeCurrent_.push_back(position);
    // This destroys the previous printer, so a reference from current() must not be kept across
    // the call.
    current_ = std::make_unique<RecordingPrinter>(names_[static_cast<std::size_t>(position)]);
}

} // namespace TestSupport
