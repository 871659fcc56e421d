#pragma once

// --batch FILE: a CSV file of questions, one a row, its header naming the columns (pH,
// concentration_mM, volume_ml, and buffer or entry where a row chooses its entry), each row
// answered as --ph with those values would be, in the same marks. The answers come as one CSV
// (a header, then each row's recipes led by the row's number, from 1 after the header) or as
// one JSON object holding them under "answers". A refused row is said on stderr, led by its
// number, and stands in the answer as a row of its own with its `problem`, so the other rows
// still answer. Streams: a row is read, answered and written before the next is read, so a file
// or a pipe of any length runs in the same memory. Plain C++ but for QtCore's JSON.

#include "app/answer/recipe_question.h"
#include "entry/number_format.h"

namespace App {

// The exit status: 0, or 1 when any row was refused, the file cannot be read or its header
// names no question, or the answer cannot be written.
int answerBatch(const RecipeQuestion& question, const NumberText::NumberFormat& marks);

} // namespace App
