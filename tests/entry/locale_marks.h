#pragma once

// The decimal and grouping marks of the locales the entry tests run in, by name, so that test
// rows can say "de_DE" instead of spelling out marks.

#include "entry/number_format.h"

#include <QString>
#include <QtGlobal>

inline NumberText::NumberFormat localeMarks(const QString& name) {
    if (name == "C" || name == "en_US") {
        return {".", ","};
    }
    if (name == "de_DE") {
        return {",", "."};
    }
    if (name == "fr_FR") {
        return {",", "\u202F"}; // narrow no-break space
    }
    if (name == "de_CH") {
        return {".", "\u2019"}; // right single quotation mark
    }
    if (name == "de_CH_apostrophe") {
        return {".", "'"}; // the ASCII form some systems use for de_CH
    }
    if (name == "ar_EG") {
        return {"\u066B", "\u066C"}; // Arabic decimal and thousands separators
    }
    qFatal("no marks for locale %s", qPrintable(name));
}

inline QString qText(const std::string& text) {
    return QString::fromStdString(text);
}
