// The start sets up only what the first window shows: no image-format plugin, no print plugin,
// no CUPS library and a single font file, until File > Print asks for the printers. Read from
// the process's own memory map, so any later change that loads more at the start shows here.
#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/application_setup.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace {

// The files mapped into this process whose path matches the pattern.
QStringList mapped(const QString& pattern) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    const QRegularExpression match(pattern);
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && match.match(path).hasMatch() && !files.contains(path))
            files << path;
    }
    return files;
}

} // namespace

class TestLazyStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // In this order: the start first, then the first File > Print.
    void startLoadsOnlyWhatTheWindowShows_data();
    void startLoadsOnlyWhatTheWindowShows();
    void startUsesOneFontFile();
    void filePrintLoadsThePrintPlugin();
    void cleanupTestCase();

private:
    TestSupport::MainWindowFixture fixture_;
};

void TestLazyStart::initTestCase() {
    // As app/start/main.cpp starts the program.
    Gui::setUpApplication();
    QVERIFY(fixture_.open());
    QVERIFY(QTest::qWaitForWindowExposed(fixture_.window()));
    QTest::qWait(50); // the first frame is painted
}

void TestLazyStart::startLoadsOnlyWhatTheWindowShows_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("image-format plugins") << "/plugins/imageformats/";
    QTest::newRow("icon-engine plugins") << "/plugins/iconengines/";
    QTest::newRow("print plugins") << "/plugins/printsupport/";
    QTest::newRow("the CUPS library") << "/libcups\\.so";
}

void TestLazyStart::startLoadsOnlyWhatTheWindowShows() {
    QFETCH(QString, pattern);
    const QStringList loaded = mapped(pattern);
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(' ')));
}

void TestLazyStart::startUsesOneFontFile() {
    const QStringList fonts = mapped(QStringLiteral("\\.(ttf|otf|pfb|pcf(\\.gz)?)$"));
    QVERIFY2(fonts.size() == 1, qPrintable(fonts.join(' ')));
}

void TestLazyStart::filePrintLoadsThePrintPlugin() {
    fixture_.window()->findChild<QAction*>(QStringLiteral("filePrint"))->trigger();
    // With or without a scheduler the dialog asked for the printers, through the plugin.
    QTRY_VERIFY(!mapped(QStringLiteral("/plugins/printsupport/")).isEmpty());
}

void TestLazyStart::cleanupTestCase() {
    fixture_.close();
    // A scheduler may or may not be running here; without one the dialog says so.
    for (const QString& message : fixture_.desktop.messages)
        QCOMPARE(message, QStringLiteral("No Printer installed to this computer"));
    QVERIFY2(fixture_.watchdog.closed().isEmpty(), qPrintable(fixture_.unexpectedModals()));
}

TALOREN_WIDGET_TEST_MAIN(TestLazyStart)
#include "tst_lazy_start.moc"
