#pragma once

// The Creator of every document the program makes, a PDF or a printed job: the program and
// its version, as a PDF's readers show it.

#include "product_facts.h"

#include <QString>

namespace Printing {

inline QString documentCreator() {
    return QString::fromUtf8(Product::executable) + ' ' + QString::fromUtf8(Product::version);
}

} // namespace Printing
