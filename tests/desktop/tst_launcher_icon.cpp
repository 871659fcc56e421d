// The launcher's icons show the window's own picture: the installed 32 x 32 PNG is that very
// picture, and the scalable icon, drawn on the same grid, renders to it pixel for pixel.
#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"

#include <QPainter>
#include <QSvgRenderer>

// Takes the window's icon once in initTestCase, which Qt Test runs before the data rows, then
// compares each row's picture with that copy, alpha included.
class TestLauncherIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void launcherPictureIsTheWindowPicture_data();
    void launcherPictureIsTheWindowPicture();

private:
    QImage windowPicture_;
};

void TestLauncherIcon::initTestCase() {
    TestSupport::MainWindowFixture fixture;
    QVERIFY(fixture.open());
    // The image is kept as a member because the fixture ends with this function. The ratio 1.0
    // asks for 32 device pixels even on a scaled screen.
    windowPicture_ = fixture.window()
                         ->windowIcon()
                         .pixmap(QSize(32, 32), 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(windowPicture_.size(), QSize(32, 32));
}

void TestLauncherIcon::launcherPictureIsTheWindowPicture_data() {
    QTest::addColumn<QImage>("picture");

    QTest::newRow("hicolor 32x32 PNG") << QImage(QStringLiteral(TALOREN_LAUNCHER_PNG));

    QSvgRenderer svg(QStringLiteral(TALOREN_LAUNCHER_SVG));
    QImage rendered(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the renderer paints only where the drawing has
    // shapes.
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    svg.render(&painter);
    painter.end();
    // An SVG that failed to load becomes a null image, so its row fails at the null check rather
    // than as a blank picture.
    QTest::newRow("scalable SVG at 32 x 32") << (svg.isValid() ? rendered : QImage());
}

void TestLauncherIcon::launcherPictureIsTheWindowPicture() {
    QFETCH(QImage, picture);
    QVERIFY(!picture.isNull());
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Equal sizes keep the fixed 32 x 32 loop inside both images.
    QCOMPARE(picture.size(), windowPicture_.size());
    // The first difference ends the row; its values print as hex ARGB, opaque red as ffff0000.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QVERIFY2(picture.pixel(x, y) == windowPicture_.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(picture.pixel(x, y), 8, 16)
                                    .arg(windowPicture_.pixel(x, y), 8, 16)));
}

TALOREN_WIDGET_TEST_MAIN(TestLauncherIcon)
#include "tst_launcher_icon.moc"
