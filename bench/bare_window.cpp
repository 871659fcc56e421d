// The first yardstick: a bare Qt Widgets program with one empty window of the main window's size.
#include "bench/first_frame_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bench::reportFirstFrame(app);
    QWidget window;
    window.resize(376, 280);
    window.show();
    return QApplication::exec();
}
