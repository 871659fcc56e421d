// Build-time tool: writes the installed and the high-DPI icon files.
//   render_icon svg <in.svg> <size> <out.png>   renders the scalable icon at size x size pixels
//   render_icon copy <in> <out.png>             re-encodes the window's pixel icon as PNG
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int fail(const char* what, const char* path) {
    std::fprintf(stderr, "render_icon: %s: %s\n", what, path);
    return EXIT_FAILURE;
}

int renderSvg(const char* in, int size, const char* out) {
    QSvgRenderer renderer{QString::fromLocal8Bit(in)};
    if (!renderer.isValid() || size <= 0)
        return fail("cannot render", in);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(out), "PNG") ? EXIT_SUCCESS
                                                          : fail("cannot write", out);
}

int copyImage(const char* in, const char* out) {
    const QImage image(QString::fromLocal8Bit(in));
    if (image.isNull())
        return fail("cannot read", in);
    return image.save(QString::fromLocal8Bit(out), "PNG") ? EXIT_SUCCESS
                                                          : fail("cannot write", out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "svg") == 0)
        return renderSvg(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0)
        return copyImage(argv[2], argv[3]);
    std::fprintf(stderr, "usage: render_icon svg IN SIZE OUT | render_icon copy IN OUT\n");
    return EXIT_FAILURE;
}
