// The queue checks of a build without CUPS, where QPrinterInfo is all there is to ask. A queue
// Qt does not list must be reported before anything is handed to QPrinter, which would print on
// the default printer instead.

#include "printing/qt_queue_checks.h"

#include <QPrinterInfo>
#include <QtTest>

class TestQtQueueChecks : public QObject {
    Q_OBJECT

private slots:
    void queueQtDoesNotListIsNoLongerInstalled_data();
    void queueQtDoesNotListIsNoLongerInstalled();
};

void TestQtQueueChecks::queueQtDoesNotListIsNoLongerInstalled_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a name no queue has") << "taloren-test-no-such-queue";
    QTest::newRow("no name") << "";
}

void TestQtQueueChecks::queueQtDoesNotListIsNoLongerInstalled() {
    QFETCH(QString, name);
    QVERIFY(!QPrinterInfo::availablePrinterNames().contains(name));
    const Printing::QtQueueChecks checks;
    QCOMPARE(checks.queueProblem(name.toStdString()),
             std::optional(Printing::QueueProblem{"the printer is no longer installed"}));
}

QTEST_GUILESS_MAIN(TestQtQueueChecks)
#include "tst_qt_queue_checks.moc"
