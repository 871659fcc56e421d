#pragma once

// Draws list entries with their TAB characters as gaps to tab stops, so the text after the
// TABs starts exactly below the text of a column heading elsewhere in the window. Qt's own
// item drawing ignores tab stops and would leave the column ragged.

#include <QPointer>
#include <QStyledItemDelegate>

class QLabel;
class QTextLayout;

namespace Gui {

class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // heading: the label whose text marks the column; view: the list this delegate draws.
    TabStopDelegate(const QLabel& heading, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Left edge of the entry's text, in viewport coordinates, for an item drawn in itemRect.
    qreal textLeft(const QRect& itemRect) const;
    // The heading's text start, in viewport coordinates.
    qreal columnX() const;
    void layOut(QTextLayout& layout, const QFont& font, const QRect& itemRect) const;

    QPointer<const QLabel> heading_;
    QAbstractItemView& view_;
};

} // namespace Gui
