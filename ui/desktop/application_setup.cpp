#include "ui/desktop/application_setup.h"

#include "product_facts.h"
#include "ui/desktop/window_font.h"

#include <QApplication>
#include <QIconEngine>
#include <QMainWindow>
#include <QPointer>
#include <QProxyStyle>

namespace Gui {

namespace {

// A style icon that is looked up only when it is first drawn.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon& icon() {
        if (!lookedUp_ && style_) {
            icon_ = style_->standardIcon(which_);
            lookedUp_ = true;
        }
        return icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool lookedUp_ = false;
};

// The menu bar asks for the icon of its overflow button while it is built, although it shows
// that button only when its menus do not fit, which never happens in the fixed-size main window.
// Qt reads that icon from an image file, and reading an image file makes Qt load every
// image-format plugin to ask whether it knows the format: several libraries at each start.
class StartupStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton) {
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // A main window's layout places its menu bar and client area through a property animation
    // whenever the style animates at all, one that lasts no time when nothing is dragged; that
    // brings in Qt's whole animation machinery at each start. The main window has no dock
    // widgets or tool bars, so there is never anything for its layout to animate.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Widget_Animation_Duration && widget != nullptr &&
            qobject_cast<const QMainWindow*>(widget->parentWidget()) != nullptr) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void setUpApplication() {
    // Every window uses the window font. As the application's font it is also the one a line
    // edit lays out its empty text in while it is built, before it takes its window's font;
    // otherwise that first layout would load a second font file.
    QApplication::setFont(windowFont());
    // The same style as Qt would choose (QT_STYLE_OVERRIDE and -style included).
    QApplication::setStyle(new StartupStyle(QApplication::style()->name()));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(Product::applicationId));
}

} // namespace Gui
