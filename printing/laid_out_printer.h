#pragma once

// What the real printers share: a document's text laid out before anything is drawn, the
// current font, the print position and the pieces placed so far, measured against the paint
// device that is to draw them. Across, positions are in twips, converted by the device's
// resolution; down, in device pixels from the top of the printable area. Every printer starts
// in Arial 10, so the margins come out the same on every printer and in a PDF.

#include "printing/printer_device.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;
class QPainter;

namespace Printing {

class LaidOutPrinter : public PrinterDevice {
public:
    void setFontName(const std::string& name) override;
    void setFontBold(bool bold) override;
    void setFontSize(double points) override;
    void setFontUnderline(bool underline) override;
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    void printNumber(double value, const NumberText::NumberFormat& marks) override;

protected:
    struct TextItem {
        QPointF baseline; // device pixels within the printable area
        QFont font;
        QString text;

        bool operator==(const TextItem&) const = default;
    };
    using Layout = std::vector<TextItem>;
    // The font and the print position, as a document drawn ahead finds them and leaves them.
    struct Setting {
        QFont font;
        double x = 0.0;
    };

    LaidOutPrinter();

    // Width of the text in the current font on the device, in twips.
    double measure(std::string_view text, const QPaintDevice& device) const;
    // Places the text at the current position and moves the position past it.
    void place(std::string_view text, const QPaintDevice& device);
    // Back to the left edge, down by one line height of the current font.
    void newLine(const QPaintDevice& device);
    // Draws what was placed, each piece in its font.
    void draw(QPainter& painter) const;
    // Nothing placed, the position at the top left; the font stays as it is.
    void clearDocument();
    // What was placed since the last clearDocument: two documents laid out alike draw alike.
    const Layout& layout() const { return items_; }
    Setting setting() const { return {font_, x_}; }
    void restore(const Setting& setting);

private:
    QFont font_;
    double x_ = 0.0; // twips
    double y_ = 0.0; // device pixels from the top of the printable area
    Layout items_;
};

} // namespace Printing
