// A second yardstick: the bare window with one caption. Showing any text at all makes a Qt
// program set up the font system (fontconfig's configuration, a font file, glyphs), which the
// empty window never does; this one shows how much of the program's start that part is.
#include "bench/first_frame_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bench::reportFirstFrame(app);
    QWidget window;
    window.resize(376, 280);
    QLabel caption(QStringLiteral("pH"), &window);
    window.show();
    return QApplication::exec();
}
