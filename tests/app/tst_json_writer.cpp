// The JSON the command line writes: strings escaped as JSON requires (and kept valid UTF-8),
// numbers in the shortest form that reads back as the same value, always with ".".
#include "app/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <limits>

// The first two tests run row by row against exact text and then let Qt's JSON reader read the
// result. The last one builds a nested document in a single writer and checks it mostly through
// the reader.
class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void escapesStrings_data();
    void escapesStrings();
    void writesNumbersExactly_data();
    void writesNumbersExactly();
    void nestsObjectsAndArrays();
};

void TestJsonWriter::escapesStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("plain") << QByteArray("MES, pKa 6.21") << QByteArray(R"("MES, pKa 6.21")");
    QTest::newRow("quote and backslash")
        << QByteArray(R"(a "b" \c)") << QByteArray(R"("a \"b\" \\c")");
    QTest::newRow("short escapes") << QByteArray("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    // JSON itself requires escapes only below U+0020; DEL (7F) is expected as an escape too.
    QTest::newRow("other control characters")
        << QByteArray("\x01\x1b[0m\x7f") << QByteArray(R"("\u0001\u001b[0m\u007f")");
    // The length is given because the constructor would otherwise stop at the NUL and hold just
    // "a".
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QByteArray(R"("a\u0000b")");
    // The locale's marks and the degree sign stay as they are.
    QTest::newRow("UTF-8 kept") << QByteArray("25\u00B0C, 1\u202F000, 6\u066B5")
                                << QByteArray("\"25\u00B0C, 1\u202F000, 6\u066B5\"");
    // The literal is split because a hex escape takes every hex digit that follows: "\xff5" would
    // be read as one escape.
    QTest::newRow("a stray byte") << QByteArray("6\xff"
                                                "5")
                                  << QByteArray("\"6\uFFFD5\"");
    // Each byte that can't be decoded gets its own replacement character: two bytes here give two,
    // and the three bytes of the surrogate below give three.
    QTest::newRow("a cut sequence") << QByteArray("\xE2\x80") << QByteArray("\"\uFFFD\uFFFD\"");
    QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << QByteArray("\"\uFFFD\uFFFD\"");
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80")
                                 << QByteArray("\"\uFFFD\uFFFD\uFFFD\"");
}

void TestJsonWriter::escapesStrings() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);

    // The view is built with its size, so the row with a NUL inside reaches the writer whole.
    const std::string written = App::jsonString(std::string_view(text.constData(), text.size()));
    QCOMPARE(QByteArray::fromStdString(written), json);
    // And a JSON reader reads it back as one string.
    QJsonParseError error{};
    // Wrapped in an array, since QJsonDocument holds an array or an object at the top, not a bare
    // string.
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.array().at(0).isString());
}

void TestJsonWriter::writesNumbersExactly_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("single"); // written as a 32-bit float
    QTest::addColumn<QString>("json");

    QTest::newRow("whole") << 100.0 << false << "100";
    QTest::newRow("decimal") << 6.5 << false << "6.5";
    // The sum is not the double nearest to 0.3, so it takes 17 digits to read back as the same
    // value.
    QTest::newRow("0.1 + 0.2 as it is") << 0.1 + 0.2 << false << "0.30000000000000004";
    QTest::newRow("negative") << -3.25 << false << "-3.25";
    QTest::newRow("tiny") << 1e-7 << false << "1e-07";
    // A 32-bit mass reads as its own shortest text, not as the double it widens to.
    QTest::newRow("float mass") << static_cast<double>(0.976f) << true << "0.976";
    // The plain 0.29 would read back as the neighbouring float, so the longer text is the shortest
    // one that is exact.
    QTest::newRow("float distance") << static_cast<double>(0.29000002f) << true << "0.29000002";
    QTest::newRow("no infinity in JSON")
        << std::numeric_limits<double>::infinity() << false << "null";
}

void TestJsonWriter::writesNumbersExactly() {
    QFETCH(double, value);
    QFETCH(bool, single);
    QFETCH(QString, json);

    App::JsonWriter writer;
    writer.beginArray();
    // The argument's type picks the overload. Narrowing back loses nothing, because the column
    // holds a float that was widened to double.
    if (single) {
        writer.value(static_cast<float>(value));
    } else {
        writer.value(value);
    }
    writer.endArray();
    // Line breaks and indents shrink to single blanks, so the comparison doesn't depend on the
    // layout, only on there being white space on both sides of the number.
    const QString text = QString::fromStdString(writer.text()).simplified();
    QCOMPARE(text, "[ " + json + " ]");
    if (json != "null") {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        const double read = document.array().at(0).toDouble();
        // The reader gives the double nearest to "0.976", which differs from the widened float, so
        // a single value is narrowed first.
        QCOMPARE(single ? static_cast<double>(static_cast<float>(read)) : read, value);
    }
}

void TestJsonWriter::nestsObjectsAndArrays() {
    App::JsonWriter writer;
    writer.beginObject();
    // In an object each value, array or nested object is announced by its key; elements of an
    // array come without one.
    writer.key("entries");
    writer.beginArray();
    writer.beginObject();
    writer.key("name");
    writer.value("MES");
    writer.key("position");
    writer.value(3);
    writer.endObject();
    writer.endArray();
    writer.key("empty");
    writer.beginArray();
    writer.endArray();
    writer.key("none");
    writer.null();
    writer.key("flag");
    writer.value(false);
    writer.endObject();

    const std::string text = writer.text();
    QJsonParseError error{};
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("entries").toArray().at(0).toObject().value("name").toString(), "MES");
    QCOMPARE(object.value("entries").toArray().at(0).toObject().value("position").toInt(), 3);
    QCOMPARE(object.value("empty").toArray().size(), 0);
    // A missing key would give an undefined value, for which isNull is false, so this also shows
    // that the key was written.
    QVERIFY(object.value("none").isNull());
    // The default is true, so a missing key or a value that isn't a boolean fails the comparison.
    QCOMPARE(object.value("flag").toBool(true), false);
    QVERIFY(text.ends_with("}\n"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)

#include "tst_json_writer.moc"
