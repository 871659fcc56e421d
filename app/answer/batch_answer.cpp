#include "app/answer/batch_answer.h"

#include "app/answer/csv_reader.h"
#include "app/answer/csv_text.h"
#include "app/answer/printable_text.h"
#include "app/answer/recipe_answer.h"
#include "app/answer/recipe_output.h"
#include "app/answer/recipe_session.h"
#include "app/answer/standard_output.h"
#include "product_facts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace App {

namespace {

struct BatchColumn {
    std::string_view name;
    std::optional<std::string> RecipeQuestion::*slot;
    bool required;
};

// The columns a file may name, each standing for an option of --ph; a header lists those it
// gives, in any order. Values are read as the option's are; an empty field is an option not
// given.
constexpr std::array batchColumns{
    BatchColumn{"pH", &RecipeQuestion::pH, true},
    BatchColumn{"concentration_mM", &RecipeQuestion::concentration, true},
    BatchColumn{"volume_ml", &RecipeQuestion::volume, true},
    BatchColumn{"buffer", &RecipeQuestion::buffer, false},
    BatchColumn{"entry", &RecipeQuestion::entry, false},
    BatchColumn{"temperature_C", &RecipeQuestion::temperature, false},
};

// The messages name a value by its column.
ValueNames columnNames() {
    return {"pH", "concentration_mM", "volume_ml", "buffer", "entry", "temperature_C"};
}

std::string knownColumns() {
    std::string known;
    for (const BatchColumn& column : batchColumns) {
        known += known.empty() ? "" : ", ";
        known += column.name;
    }
    return known;
}

// The header's columns as slots of a question, in the header's order; empty (with the reason
// said) when the header names an unknown column, one twice, or lacks one a question needs.
std::optional<std::vector<const BatchColumn*>> readHeader(std::vector<std::string> header,
                                                          const std::string& source) {
    // A spreadsheet's UTF-8 export may start with a byte order mark.
    constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
    if (!header.empty() && header.front().starts_with(byteOrderMark)) {
        header.front().erase(0, byteOrderMark.size());
    }
    std::vector<const BatchColumn*> columns;
    for (const std::string& name : header) {
        const BatchColumn* found = nullptr;
        for (const BatchColumn& column : batchColumns) {
            if (column.name == name) {
                found = &column;
            }
        }
        if (found == nullptr) {
            complain(source + ": unknown column '" + printableText(name) +
                     "' in the header; known: " + knownColumns());
            return std::nullopt;
        }
        if (std::ranges::find(columns, found) != columns.end()) {
            complain(source + ": the header names '" + std::string(found->name) + "' twice");
            return std::nullopt;
        }
        columns.push_back(found);
    }
    for (const BatchColumn& column : batchColumns) {
        if (column.required && std::ranges::find(columns, &column) == columns.end()) {
            complain(source + ": the header lacks the column '" + std::string(column.name) +
                     "'; it names the columns among " + knownColumns());
            return std::nullopt;
        }
    }
    return columns;
}

// The question of one row, or why the row asks none that can be answered.
struct RowQuestion {
    RecipeQuestion question;
    std::string problem;
};

RowQuestion rowQuestion(const CsvRecord& record, const std::vector<const BatchColumn*>& columns,
                        bool all) {
    RowQuestion row;
    row.question.all = all;
    if (!record.problem.empty()) {
        row.problem = record.problem;
        return row;
    }
    if (record.fields.size() != columns.size()) {
        row.problem = "has " + std::to_string(record.fields.size()) +
                      " fields where the header names " + std::to_string(columns.size());
        return row;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!record.fields[i].empty()) {
            row.question.*(columns[i]->slot) = record.fields[i];
        }
    }
    const RecipeQuestion& question = row.question;
    if (!question.pH) {
        row.problem = "a recipe needs pH";
    } else if (question.buffer && question.entry) {
        row.problem = "buffer and entry cannot be used together";
    } else if (all && (question.buffer || question.entry)) {
        row.problem = std::string("--all and ") + (question.buffer ? "buffer" : "entry") +
                      " cannot be used together";
    } else if (!question.concentration || !question.volume) {
        row.problem = "a recipe needs concentration_mM and volume_ml; missing: ";
        row.problem += question.concentration ? "volume_ml"
                       : question.volume      ? "concentration_mM"
                                              : "concentration_mM, volume_ml";
    }
    return row;
}

// The answer in one of its two forms, written piece by piece.
class BatchWriter {
public:
    virtual ~BatchWriter() = default;
    virtual std::string start() = 0;
    virtual std::string answer(long row, const WorkedRecipe& worked, bool all) = 0;
    virtual std::string refused(long row, const std::string& problem) = 0;
    virtual std::string end() = 0;
};

class CsvBatchWriter final : public BatchWriter {
public:
    // A file with a temperature_C column gives every row the temperature's columns.
    explicit CsvBatchWriter(bool withTemperature) : withTemperature_(withTemperature) {}

    std::string start() override {
        std::vector<std::string> header{"row"};
        for (std::string& column : recipeCsvHeader(withTemperature_)) {
            header.push_back(std::move(column));
        }
        header.emplace_back("problem");
        width_ = header.size();
        return csvRecord(header);
    }
    std::string answer(long row, const WorkedRecipe& worked, bool) override {
        std::string text;
        for (std::vector<std::string>& fields : recipeCsvRows(worked, withTemperature_)) {
            fields.insert(fields.begin(), std::to_string(row));
            fields.emplace_back();
            text += csvRecord(fields);
        }
        return text;
    }
    std::string refused(long row, const std::string& problem) override {
        std::vector<std::string> fields(width_);
        fields.front() = std::to_string(row);
        fields.back() = problem;
        return csvRecord(fields);
    }
    std::string end() override { return {}; }

private:
    bool withTemperature_;
    std::size_t width_ = 0;
};

// One object as --json writes it; the answers are an array written one by one, each indented
// as QJsonDocument would have indented it there.
class JsonBatchWriter final : public BatchWriter {
public:
    std::string start() override {
        return "{\n    \"program\": " + jsonString(Product::executable) +
               ",\n    \"version\": " + jsonString(Product::version) + ",\n    \"answers\": [";
    }
    std::string answer(long row, const WorkedRecipe& worked, bool all) override {
        QJsonObject object = recipeJsonMembers(worked, all);
        object.insert("row", static_cast<qint64>(row));
        return element(object);
    }
    std::string refused(long row, const std::string& problem) override {
        return element(QJsonObject{{"row", static_cast<qint64>(row)},
                                   {"problem", QString::fromStdString(problem)}});
    }
    std::string end() override { return std::string(any_ ? "\n    " : "") + "]\n}\n"; }

private:
    // The text as a JSON string, quotes and escapes included.
    static std::string jsonString(const char* text) {
        const QByteArray array =
            QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2).toStdString(); // without [ and ]
    }

    std::string element(const QJsonObject& object) {
        const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Indented);
        std::string text = any_ ? ",\n" : "\n";
        any_ = true;
        std::string_view rest(json.constData(), static_cast<std::size_t>(json.size()));
        // Every line but the last (empty) one, two levels deeper.
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            text += "        ";
            text += rest.substr(0, end);
            rest.remove_prefix(end + 1);
            if (!rest.empty()) {
                text += '\n';
            }
        }
        return text;
    }
    bool any_ = false;
};

// The answer as it is made, handed to stdout in pieces: when enough has gathered, and whenever
// the input is about to be read again, so a row that came through a pipe is answered before
// the next one is waited for.
class AnswerOutput {
public:
    static constexpr std::size_t piece = 64 * 1024;

    void add(const std::string& text) {
        pending_ += text;
        if (pending_.size() >= piece) {
            flush();
        }
    }
    void flush() {
        if (!failed_ && !pending_.empty()) {
            failed_ = printAnswer(pending_) != 0;
        }
        pending_.clear();
    }
    // Whether a piece could not be written (said on stderr then).
    bool failed() const { return failed_; }

private:
    std::string pending_;
    bool failed_ = false;
};

// The file --batch names, open while it is read.
struct OpenedFile {
    int descriptor = -1;
    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

} // namespace

int answerBatch(const RecipeQuestion& question, const NumberText::NumberFormat& marks) {
    const std::string& path = *question.batch;
    const std::string source = "--batch " + printableText(path);
    OpenedFile opened;
    if (path != "-") {
        opened.descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened.descriptor < 0) {
            complain(source + ": cannot open it: " + std::strerror(errno));
            return 1;
        }
    }
    AnswerOutput output;
    CsvReader reader(path == "-" ? STDIN_FILENO : opened.descriptor, [&output] { output.flush(); });
    std::optional<CsvRecord> header = reader.next();
    if (!header) {
        complain(source +
                 (reader.error() != 0
                      ? ": cannot read it: " + std::string(std::strerror(reader.error()))
                      : ": empty; its first row names the columns among " + knownColumns()));
        return 1;
    }
    const std::optional<std::vector<const BatchColumn*>> columns =
        readHeader(std::move(header->fields), source);
    if (!columns) {
        return 1;
    }

    std::unique_ptr<BatchWriter> writer;
    if (question.json) {
        writer = std::make_unique<JsonBatchWriter>();
    } else {
        const bool withTemperature = std::ranges::any_of(*columns, [](const BatchColumn* column) {
            return column->slot == &RecipeQuestion::temperature;
        });
        writer = std::make_unique<CsvBatchWriter>(withTemperature);
    }
    output.add(writer->start());
    const ValueNames names = columnNames();
    bool anyRefused = false;
    long row = 0;
    while (!output.failed()) {
        const std::optional<CsvRecord> record = reader.next();
        if (!record) {
            break;
        }
        // A blank line asks nothing and is not counted.
        if (record->problem.empty() && record->fields.size() == 1 && record->fields[0].empty()) {
            continue;
        }
        ++row;
        const std::string lead = "row " + std::to_string(row) + ": ";
        RowQuestion asked = rowQuestion(*record, *columns, question.all);
        if (asked.problem.empty()) {
            RecipeSession session = workOutRecipe(asked.question, marks, names);
            for (const std::string& note : session.notes) {
                complain(lead + note);
            }
            if (session.worked) {
                output.add(writer->answer(row, *session.worked, question.all));
            } else {
                for (const std::string& complaint : session.complaints) {
                    asked.problem += asked.problem.empty() ? "" : "; ";
                    asked.problem += complaint;
                }
            }
        }
        if (!asked.problem.empty()) {
            anyRefused = true;
            complain(lead + asked.problem);
            output.add(writer->refused(row, asked.problem));
        }
        if (record->lastReadable) {
            break;
        }
    }
    if (output.failed()) {
        return 1;
    }
    output.add(writer->end());
    output.flush();
    if (reader.error() != 0) {
        complain(source + ": cannot read it: " + std::strerror(reader.error()));
        return 1;
    }
    return output.failed() || anyRefused ? 1 : 0;
}

} // namespace App
