#pragma once

// Records the beeps, pointer changes, messages and pauses between copies of a printout, in
// order.

#include "printing/recipe_page.h"

#include <string>
#include <vector>

class RecordingFeedback final : public Printing::PrintFeedback {
public:
    void beep() override { log.push_back("beep"); }
    void setBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "normal"); }
    void showMessage(const std::string& prompt) override { log.push_back("message: " + prompt); }
    void betweenCopies() override { log.push_back("between copies"); }

    std::vector<std::string> log;
};
