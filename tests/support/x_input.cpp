#include "tests/support/x_input.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace TestSupport {

bool xdotool(const QStringList& commands) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), commands);
    return tool.waitForStarted(5000) &&
           QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 30000) &&
           tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList mouseTo(QPoint at) {
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

QPoint centreOf(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
}

QPoint entryOf(const QListWidget& list, int row) {
    return list.viewport()->mapToGlobal(list.visualItemRect(list.item(row)).center());
}

void enterValuesAndChooseMes(const MainWindowFixture& fixture) {
    auto* pH = fixture.child<QLineEdit>("txtPH");
    auto* list = fixture.child<QListWidget>("lstBuffers");
    QVERIFY(xdotool(mouseTo(centreOf(*pH)) + QStringList{"click", "1"}));
    QVERIFY(QTest::qWaitFor([pH] { return pH->hasFocus(); }, 5000));
    QVERIFY(xdotool({"type", "--delay", "30", "6.5\t50\t100\t"}));
    QVERIFY(QTest::qWaitFor([list] { return list->count() >= 3; }, 5000));
    QVERIFY(xdotool(mouseTo(entryOf(*list, 2)) + QStringList{"click", "1"}));
    QVERIFY(QTest::qWaitFor(
        [list] { return list->currentRow() == 2 && list->currentItem()->text().startsWith("MES"); },
        5000));
}

} // namespace TestSupport
