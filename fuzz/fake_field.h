#pragma once

// An entry field and a message box for the fuzz targets: the field keeps its text and counts
// focus requests, the box answers at once; both log what happened, in order, so a target can
// check that the message came before the field was emptied and focused.

#include "entry/entry_checks.h"

#include <string>
#include <vector>

namespace Fuzz {

class FakeField final : public EntryChecks::EntryField {
public:
    FakeField(std::string text, std::string pattern, std::vector<std::string>& log)
        : text_(std::move(text)), pattern_(std::move(pattern)), log_(log) {}

    bool isEnabled() const override { return true; }
    void setFocus() override { log_.push_back("focus"); }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        text_ = text;
        log_.push_back("text:" + text);
    }
    std::string formatPattern() const override { return pattern_; }

private:
    std::string text_;
    std::string pattern_;
    std::vector<std::string>& log_;
};

class FakePrompt final : public EntryChecks::MessagePrompt {
public:
    explicit FakePrompt(std::vector<std::string>& log) : log_(log) {}
    void showMessage(const std::string& prompt) override { log_.push_back("message:" + prompt); }

private:
    std::vector<std::string>& log_;
};

} // namespace Fuzz
