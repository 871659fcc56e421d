#pragma once

// Whether a PDF file came out whole. A write that fails partway (a full temporary folder) leaves
// a file cut short, which viewers and printers reject or print wrong; its last bytes tell.

#include <string_view>

namespace Printing {

// True when the data ends with the PDF trailer ("startxref", the offset, "%%EOF") and that offset
// points at the cross-reference table within the data.
bool isWholePdf(std::string_view data);

} // namespace Printing
