#include "ui/controls/tab_stop_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace Gui {

TabStopDelegate::TabStopDelegate(const QLabel& heading, QAbstractItemView& view)
    : QStyledItemDelegate(&view), heading_(&heading), view_(view) {}

qreal TabStopDelegate::textLeft(const QRect& itemRect) const {
    // The same inset the style gives item text.
    const int margin = view_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_);
    return itemRect.left() + margin + 1;
}

qreal TabStopDelegate::columnX() const {
    if (!heading_) {
        return 0;
    }
    const QLabel& heading = *heading_;
    // QLabel starts left-aligned text at its contents rectangle plus margin and indent; with a
    // frame and no indent set, the indent is half the width of "x", less the margin.
    const int margin = heading.margin();
    int indent = heading.indent();
    if (indent < 0 && heading.frameWidth() > 0) {
        indent = heading.fontMetrics().horizontalAdvance(u'x') / 2 - margin;
    }
    const QPoint start(heading.contentsRect().left() + margin + std::max(indent, 0), 0);
    const QWidget* window = heading.window();
    return view_.viewport()->mapFrom(window, heading.mapTo(window, start)).x();
}

void TabStopDelegate::layOut(QTextLayout& layout, const QFont& font, const QRect& itemRect) const {
    const qreal column = columnX() - textLeft(itemRect);
    // Every entry pads its name with blanks and then has two TABs; the first stop lies one
    // blank short of the column and the second on it, so both TABs end on the column
    // whatever the width of the padded name.
    const qreal blank = QFontMetricsF(font).horizontalAdvance(u' ');
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabArray({column - blank, column});
    layout.setFont(font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear(); // the style draws background, selection and focus frame only
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QTextLayout layout(text);
    layOut(layout, item.font, item.rect);

    const bool enabled = item.state & QStyle::State_Enabled;
    const bool active = item.state & QStyle::State_Active;
    const QPalette::ColorGroup group =
        !enabled ? QPalette::Disabled : (active ? QPalette::Normal : QPalette::Inactive);
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setPen(item.palette.color(group, role));
    painter->setClipRect(item.rect);
    const qreal top = item.rect.top() + (item.rect.height() - layout.lineAt(0).height()) / 2;
    layout.draw(painter, QPointF(textLeft(item.rect), top));
    painter->restore();
}

} // namespace Gui
