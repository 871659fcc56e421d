#pragma once

// The current printer as the printed page sees it: a font, a horizontal print position in twips
// and a stream of pieces and line ends that make up one document, ended by endDoc. The page
// logic only talks to this interface, so it runs the same on a real printer and on the
// recording one the tests use.

#include "entry/number_format.h"

#include <functional>
#include <string>
#include <string_view>

namespace Printing {

// Whether the printing service accepted a finished document, and if not, why in plain words
// ("the printer is no longer installed").
struct JobOutcome {
    bool accepted = true;
    std::string reason;
    // Refused because the queue or the service has stopped: the jobs it took before wait there
    // and may still print once it runs again.
    bool earlierJobsWait = false;
};

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    virtual std::string deviceName() const = 0;

    // What the printing service calls the current document (its job name), set before its first
    // output. A device without job names ignores it.
    virtual void setDocumentName(const std::string& name) { static_cast<void>(name); }

    virtual void setFontName(const std::string& name) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontUnderline(bool underline) = 0;

    // Where the next piece begins, in twips from the left edge of the printable area.
    virtual double currentX() const = 0;
    virtual void setCurrentX(double twips) = 0;
    // Width of the text in the current font, in twips.
    virtual double textWidth(std::string_view text) const = 0;

    // Prints the text at the current position and continues the line after it.
    virtual void printPiece(std::string_view text) = 0;
    // Prints a number as a number (see numberItemText) and continues the line after it.
    virtual void printNumber(double value, const NumberText::NumberFormat& marks) = 0;
    // Ends the line: back to the left edge, down by one line height of the current font. With
    // nothing printed on the line this gives an empty line.
    virtual void endLine() = 0;
    // Ends the document and hands it to the printing service; the next output starts a new one.
    virtual JobOutcome endDoc() = 0;

    // Lays out the document that layOut prints (without its endDoc) and draws it now, ahead of
    // the print, without handing it over; the font and the print position stay as they were.
    // The next document is then handed over as drawn here if it is laid out the same (the same
    // pieces in the same fonts and places, the same name), and drawn afresh otherwise. A device
    // that cannot draw ahead does nothing.
    virtual void drawAhead(const std::function<void(PrinterDevice&)>& layOut) {
        static_cast<void>(layOut);
    }
    // Lets go of what drawAhead drew (and the temporary file it holds) when no print is to come.
    virtual void forgetDrawnAhead() {}
};

// How a number printed as a number reads: numberText's form (a blank or a minus sign ahead)
// with the locale's decimal mark in place of ".", followed by one blank. 6.5 gives " 6.5 ".
std::string numberItemText(double value, const NumberText::NumberFormat& marks);

} // namespace Printing
