#pragma once

// The installed printers and the process-wide current printer. The Print dialog shows the list
// and changes the current printer; the printout prints on it.

#include "printing/printer_device.h"

#include <string>

namespace Printing {

class PrinterList {
public:
    virtual ~PrinterList() = default;

    // Reads the installed printers afresh; count, deviceName and makeCurrent refer to the list
    // as read last.
    virtual void readInstalled() = 0;
    virtual int count() const = 0;
    // position counts from 0.
    virtual std::string deviceName(int position) const = 0;
    // The printer at the position becomes current, starting out in its default font. A position
    // outside the list changes nothing.
    virtual void makeCurrent(int position) = 0;
    // At first the system's default printer.
    virtual PrinterDevice& current() = 0;
    // Gets the current printer ready for its first document ahead of the print: what the
    // printing service is asked about the queue before anything can be drawn is asked now, so
    // that the print itself only checks the queue and hands the documents over. Changes nothing
    // of what or where it prints; the printer made current next starts unprepared. Meant for idle
    // time while the Print dialog shows.
    virtual void prepareCurrent() = 0;
};

} // namespace Printing
