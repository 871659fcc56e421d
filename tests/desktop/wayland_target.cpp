// The program as the Wayland test meets it: started like the real one, on whatever platform the
// environment gives, printing on the installed printers (the test's private CUPS). It also
// answers the test on its standard input, one line a question, with one line on its standard
// output:
//
//   state     "platform=wayland ph=7.2 conc=50.00 volume=100 main=0 about=1 print=0 menu=-",
//             main: whether the main window takes input; about, print: whether the dialog shows;
//             menu: the object name of the menu that is open, "-" for none
//   activate  asks for the main window to be activated, as a task bar does
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

bool dialogShows(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return true;
    return false;
}

QString field(const Gui::FrmMain& window, const char* name) {
    const auto* edit = window.findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("?");
}

void answer(Gui::FrmMain& window, const std::string& question) {
    if (question == "state") {
        const QWidget* menu = QApplication::activePopupWidget();
        const QString state = QStringLiteral("platform=%1 ph=%2 conc=%3 volume=%4 main=%5 "
                                             "about=%6 print=%7 menu=%8")
                                  .arg(QGuiApplication::platformName(), field(window, "txtPH"),
                                       field(window, "txtConc"), field(window, "txtVolume"))
                                  .arg(window.isEnabled() ? 1 : 0)
                                  .arg(dialogShows("frmAbout") ? 1 : 0)
                                  .arg(dialogShows("frmPrint") ? 1 : 0)
                                  .arg(menu ? menu->objectName() : QStringLiteral("-"));
        std::printf("%s\n", qPrintable(state));
    } else if (question == "activate") {
        window.activateWindow();
        std::printf("ok\n");
    } else {
        std::printf("?\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();

    std::string pending;
    QSocketNotifier questions(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&questions, &QSocketNotifier::activated, &frmMain, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            questions.setEnabled(false);
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            answer(frmMain, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    });
    return QApplication::exec();
}
