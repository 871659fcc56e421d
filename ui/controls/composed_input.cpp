#include "ui/controls/composed_input.h"

#include "ui/controls/typed_character.h"

#include <algorithm>

namespace Gui {

namespace {

// The characters of `input` that pass, each judged against what the field holds before it:
// `untouched` until a character has gone in, then `edited` (the selection and the replaced text
// gone) followed by what went in so far.
QString passing(const QString& input, const QString& untouched, const QString& edited,
                const QString& before, const CharacterTest& passes) {
    QString kept;
    for (const char32_t code : input.toUcs4()) {
        const bool firstIn = before.isEmpty() && kept.isEmpty();
        const QString text = firstIn ? untouched : edited + before + kept;
        if (code != backspaceCode && code != enterCode && passes(code, text)) {
            kept += QString::fromUcs4(&code, 1);
        }
    }
    return kept;
}

} // namespace

std::unique_ptr<QInputMethodEvent> withoutSwallowedCharacters(const QInputMethodEvent& event,
                                                              const FieldText& field,
                                                              const CharacterTest& passes) {
    QString edited = field.text;
    int cursor = field.cursor;
    if (field.selectionLength > 0) {
        edited.remove(field.selectionStart, field.selectionLength);
        cursor = field.selectionStart;
    }
    const qsizetype replaceAt =
        std::clamp<qsizetype>(cursor + event.replacementStart(), 0, edited.size());
    edited.remove(replaceAt, event.replacementLength());

    const QString commit = passing(event.commitString(), field.text, edited, {}, passes);
    const QString preedit = passing(event.preeditString(), field.text, edited, commit, passes);
    if (commit == event.commitString() && preedit == event.preeditString()) {
        return nullptr;
    }

    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            attributes << QInputMethodEvent::Attribute(
                QInputMethodEvent::Cursor, std::min<int>(attribute.start, preedit.size()),
                attribute.length, attribute.value);
        } else if (preedit == event.preeditString() &&
                   attribute.type != QInputMethodEvent::Selection) {
            attributes << attribute;
        }
    }
    auto filtered = std::make_unique<QInputMethodEvent>(preedit, attributes);
    // A commit that lost all its characters replaces nothing; one that was empty from the
    // start only removes text, as Backspace does.
    if (!commit.isEmpty() || event.commitString().isEmpty()) {
        filtered->setCommitString(commit, event.replacementStart(), event.replacementLength());
    } else {
        filtered->setCommitString(commit);
    }
    return filtered;
}

} // namespace Gui
