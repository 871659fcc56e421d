// The second yardstick: the plain Qt program a user would otherwise get, a main window of the
// same size whose menu bar holds one File menu. Unlike the empty window it draws text, so it sets
// up the font system (fontconfig's configuration, a font file, glyphs) as the program must.
#include "bench/first_frame_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bench::reportFirstFrame(app);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(376, 280);
    window.show();
    return QApplication::exec();
}
