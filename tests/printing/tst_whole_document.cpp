// Whether a written document is whole: a PDF as Qt's engine writes it passes, and one cut short
// or with a piece missing, as a write into a full folder leaves it, does not.

#include "printing/whole_document.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

namespace {

QByteArray writtenPdf() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("MES buffer recipe"));
    painter.end();
    return buffer.data();
}

bool whole(const QByteArray& data) {
    return Printing::isWholePdf(std::string_view(data.constData(), std::size_t(data.size())));
}

} // namespace

class TestWholeDocument : public QObject {
    Q_OBJECT

private slots:
    void documentAsWrittenIsWhole();
    void damagedDocumentIsNot_data();
    void damagedDocumentIsNot();
};

void TestWholeDocument::documentAsWrittenIsWhole() {
    QVERIFY(whole(writtenPdf()));
}

void TestWholeDocument::damagedDocumentIsNot_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray pdf = writtenPdf();
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("the last 100 bytes missing") << pdf.left(pdf.size() - 100);
    QTest::newRow("cut at half") << pdf.left(pdf.size() / 2);
    QTest::newRow("the last byte of the end mark missing") << pdf.left(pdf.indexOf("%%EOF") + 4);
    QTest::newRow("the trailer missing") << pdf.left(pdf.lastIndexOf("startxref"));
    // A write that failed in the middle while later ones went through: everything after the gap
    // stands too early, the cross-reference table among it.
    const qsizetype gap = pdf.size() / 10;
    QTest::newRow("a tenth missing in the middle")
        << pdf.left(pdf.size() / 2) + pdf.mid(pdf.size() / 2 + gap);
}

void TestWholeDocument::damagedDocumentIsNot() {
    QFETCH(QByteArray, data);
    QVERIFY(!whole(data));
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TestWholeDocument test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_whole_document.moc"
