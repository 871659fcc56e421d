#include "tests/printing/cups_client.h"

#include "core/buffer_search.h"
#include "printing/qt_printer.h"
#include "printing/recipe_page.h"
#include "ui/desktop/desktop.h"
#include "ui/windows/frm_print.h"
#include "ui/windows/print_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <csignal>
#include <cstdio>

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Says "ready" and waits for the parent's line; false when the parent closed the pipe instead.
bool waitForParent() {
    say("ready");
    char line[16];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

class ClientHost final : public Gui::PrintHost, public Gui::Desktop {
public:
    explicit ClientHost(Printing::PrinterList& printers) : printers_(printers) {}

    void PrintRecipe(std::uint8_t numCopies) override {
        say(QStringLiteral("log: print %1").arg(numCopies));
        Printing::printRecipe(request_, numCopies, printers_.current(), *this, numberFormat());
    }
    void preparePrint() override {
        Printing::drawRecipeAhead(request_, printers_.current(), numberFormat());
    }
    void setMainEnabled(bool enabled) override {
        say(enabled ? "log: main enabled" : "log: main disabled");
    }
    void showMessage(const std::string& prompt) override {
        say("log: message: " + QString::fromStdString(prompt));
    }
    NumberText::NumberFormat numberFormat() const override { return {".", ","}; }
    void beep() override { say("log: beep"); }
    void setBusyPointer(bool busy) override { say(busy ? "log: busy" : "log: normal"); }
    void betweenCopies() override {
        // The print goes on either way; the line tells the parent's log why it did not wait.
        if (++copiesSent_ == pauseAfter_ && !waitForParent()) {
            say("log: no answer from the parent");
        }
    }
    // The print waits for the parent once this many copies are through (pause-after).
    void pauseAfter(int copies) { pauseAfter_ = copies; }
    // What the next print, or page drawn ahead, is worked out from.
    void setVolume(double ml) { request_.volume = ml; }
    void endProgram() override { say("log: end"); }

private:
    Printing::PrinterList& printers_;
    Printing::RecipeRequest request_{6.5, 50.0, 100.0, 2}; // the worked recipe
    int copiesSent_ = 0;
    int pauseAfter_ = -1;
};

void report(Gui::FrmPrint& dialog, Printing::PrinterList& printers) {
    auto* combo = dialog.findChild<QComboBox*>("cmbPrinter");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    say("entries: " + entries.join('|'));
    say(QStringLiteral("selected: %1").arg(combo->currentIndex()));
    say("current: " + QString::fromStdString(printers.current().deviceName()));
    say(QStringLiteral("visible: %1").arg(dialog.isVisible() ? 1 : 0));
}

bool runTool(const QStringList& command) {
    if (command.first() == "wait-for-parent") {
        return waitForParent();
    }
    const QString program =
        QStandardPaths::findExecutable(command.first(), {"/usr/sbin", "/usr/bin"});
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, QStringList{"-h", qEnvironmentVariable("CUPS_SERVER")} + command.mid(1));
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int runCupsClient(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return 2;
    }
    BufferData::loadBufferTable();
    BufferData::findSuitableBuffers(6.5);

    // A write beyond a file size limit the parent sets then fails as on a full disk, instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);

    Printing::QtPrinterList printers;
    ClientHost host(printers);
    Gui::FrmPrint dialog(host, host, printers);
    dialog.show();
    QCoreApplication::processEvents(); // the dialog's Activate

    if (arguments.first() == "print" && arguments.size() >= 3) {
        auto* combo = dialog.findChild<QComboBox*>("cmbPrinter");
        const auto choose = [combo](int position) {
            combo->setCurrentIndex(position);
            emit combo->activated(position); // as a choice in the drop-down raises it
        };
        choose(arguments.at(1).toInt());
        QStringList steps = arguments.mid(3);
        const QStringList stepNames{"idle", "choose", "volume"};
        while (!steps.isEmpty() && stepNames.contains(steps.first())) {
            const QString step = steps.takeFirst();
            if (step == "idle") {
                QTest::qWait(300); // the user reads the dialog: its idle time
            } else if (!steps.isEmpty() && step == "choose") {
                choose(steps.takeFirst().toInt());
            } else if (!steps.isEmpty()) {
                host.setVolume(steps.takeFirst().toDouble());
            }
        }
        if (steps.size() == 2 && steps.first() == "pause-after") {
            host.pauseAfter(steps.at(1).toInt());
        } else if (!steps.isEmpty() && !runTool(steps)) {
            say("tool failed: " + steps.join(' '));
            return 3;
        }
        dialog.findChild<QLineEdit*>("txtCopies")->setText(arguments.at(2));
        dialog.findChild<QPushButton*>("cmdPrint")->click();
    }
    report(dialog, printers);
    return 0;
}
