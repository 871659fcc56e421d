/*
 * Deals with the requests that end before Qt starts, then checks that a display is there. A
 * returned status ends the program with that status; an empty result lets it go on. The display
 * check is reached only for a plain start.
 */
#include "app/start/before_start.h"

#include "app/answer/printable_text.h"
#include "app/answer/standard_output.h"
#include "app/start/command_line.h"
#include "app/start/display_check.h"
#include "product_facts.h"

#include <cstdio>
#include <cstdlib>

namespace App {

std::optional<int> answerBeforeStart(const CommandLine& commandLine) {
    switch (commandLine.request) {
    case CommandLineRequest::ShowHelp:
        return printAnswer(helpText());
    case CommandLineRequest::ShowVersion:
        return printAnswer(versionText());
    case CommandLineRequest::Refuse:
        // Passed as an argument, not as the format, since the text can hold a "%" the user typed.
        std::fprintf(stderr, "%s", refusalText(commandLine).c_str());
        return exitUsage;
    case CommandLineRequest::AnswerRecipe:
        // Text and JSON are answered before this is asked (app/answer/recipe_answer.h); the PDF
        // needs no display.
        return std::nullopt;
    case CommandLineRequest::Start:
        break;
    }
    if (const std::optional<std::string> missing =
            missingDisplay(commandLine, DisplayEnvironment::ofThisProcess())) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", Product::executable,
                     printableText(*missing).c_str());
        return exitNoDisplay;
    }
    return std::nullopt;
}

void choosePlatform(const CommandLine& commandLine) {
    if (const std::optional<std::string> platform =
            preferredPlatform(commandLine, DisplayEnvironment::ofThisProcess())) {
        // Qt reads the variable while the application object is built, so this must come earlier.
        // The 1 replaces a value already set.
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    }
}

} // namespace App
