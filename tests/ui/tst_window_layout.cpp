// The windows as designed: places and sizes in twips, captions, menus, and that every text fits
// its control. ctest runs this program at QT_SCALE_FACTOR 1, 1.5 and 2; the checks on what is
// drawn look at the rendered pixels.

#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextEdit>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Compares the main window and the About dialog with fixed design values, control by control, and
// then with what is really painted. init() opens a new window before a test function or data row
// and cleanup() closes it and checks that no box or message turned up. Places are given in twips
// and compared in logical pixels, so the same numbers hold at any scale factor. For the painted
// checks the client area is grabbed as an image, and Ink finds the leftmost and rightmost drawn
// column in a part of it, again in logical coordinates.
constexpr int twipsPerPixel = 15;

// The division drops any remainder, so values should be multiples of 15, as those in the table
// are: 1260 twips become 84 pixels and -135 become -9.
QRect fromTwips(int left, int top, int width, int height) {
    return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
            height / twipsPerPixel};
}

// Columns of a rendered image that differ clearly from the background colour.
class Ink {
public:
    explicit Ink(QImage image) : image_(std::move(image)), ratio_(image_.devicePixelRatio()) {}

    qreal ratio() const { return ratio_; }

    // Leftmost and rightmost inked column (logical, as a device column / ratio) in `area`
    // (logical coordinates); background is the colour at `background`.
    std::optional<std::pair<qreal, qreal>> span(const QRect& area, QPoint background) const {
        // Rounds inwards, so that a device column shared with a neighbouring logical pixel is left
        // out. At ratio 1.5 an area with left 1 and width 2 covers 1.5 to 4.5, which gives device
        // columns 2 and 3. The + 1 is needed because right() is the last column inside, not the
        // edge. The area must lie within the image.
        const QRect device(QPoint(qCeil(area.left() * ratio_), qCeil(area.top() * ratio_)),
                           QPoint(qFloor((area.right() + 1) * ratio_) - 1,
                                  qFloor((area.bottom() + 1) * ratio_) - 1));
        // The point has to hit plain background; on a letter or a border, the background itself
        // would count as ink.
        const QColor base = image_.pixelColor(
            QPoint(qRound(background.x() * ratio_), qRound(background.y() * ratio_)));
        int first = -1;
        int last = -1;
        for (int x = device.left(); x <= device.right(); ++x) {
            for (int y = device.top(); y <= device.bottom(); ++y) {
                const QColor c = image_.pixelColor(x, y);
                const int difference = qAbs(c.red() - base.red()) + qAbs(c.green() - base.green()) +
                                       qAbs(c.blue() - base.blue());
                // Sum of the three channel differences, at most 765. On white, a grey of 200 gives
                // 165 and counts, while a grey of 210 gives 135 and is passed over as a faint edge
                // of a letter.
                if (difference > 150) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One inked pixel settles the column; the rest of its height cannot change the
                    // result.
                    break;
                }
            }
        }
        if (first < 0)
            return std::nullopt;
        // The second value is the edge behind the last inked column, hence last + 1: at ratio 2,
        // device columns 10 to 13 give 5.0 and 7.0.
        return std::make_pair(first / ratio_, (last + 1) / ratio_);
    }

private:
    // Must stay declared before ratio_: members are initialised in this order, and ratio_ is read
    // from image_ after the constructor's argument has been moved away.
    QImage image_;
    qreal ratio_;
};

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowFrame();
    void windowIcon();
    void controlPlaces_data();
    void controlPlaces();
    void controlSettings();
    void menus();
    void noControlSetsItsOwnFont();
    void captionsFit();
    void entryFieldsShowTheirLongestValues();
    void pKaColumnLinesUpUnderItsHeading_data();
    void pKaColumnLinesUpUnderItsHeading();
    void longestRecipesFit_data();
    void longestRecipesFit();
    void aboutDialogFits();

private:
    // Control places and the grabbed images are both relative to this widget, so the height of the
    // menu bar does not enter into them.
    QWidget* client() const { return fixture_->window()->centralWidget(); }

    std::unique_ptr<TestSupport::MainWindowFixture> fixture_;
};

// The new fixture is built before the assignment destroys the previous one, so for a moment both
// exist; cleanup() has closed the old window by then.
void TestWindowLayout::init() {
    fixture_ = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(fixture_->open());
}

// Closes first and looks afterwards, so that a box or message raised by the closing itself is
// caught as well.
void TestWindowLayout::cleanup() {
    fixture_->close();
    QVERIFY(fixture_->watchdog.closed().isEmpty());
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestWindowLayout::mainWindowFrame() {
    QCOMPARE(fixture_->window()->windowTitle(), QStringLiteral("Taloren Morvane"));
    // The client area below the menu bar: 5640 x 3885 twips, its corner at 1755 / 5925.
    QCOMPARE(client()->size(), QSize(5640 / 15, 3885 / 15));
    // In pixels the corner is at 117 / 395. It is the client area that is placed, so the menu bar
    // and any frame lie above it.
    QCOMPARE(client()->mapToGlobal(QPoint(0, 0)), QPoint(1755 / 15, 5925 / 15));
    // bottom() is the last row inside the menu bar; the client area starts on the next one, with
    // no gap.
    QCOMPARE(client()->y(), fixture_->window()->menuBar()->geometry().bottom() + 1);
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(fixture_->window()->minimumSize(), fixture_->window()->maximumSize());
    // Its buttons and system menu, as the window manager is asked for them, are checked under
    // a real one (tst_window_manager).
}

void TestWindowLayout::windowIcon() {
    const QIcon icon = fixture_->window()->windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    // The ratio of 1.0 asks for 32 device pixels even when the program runs at a larger scale. A
    // scaled picture could gain blended shades and break the colour limit below.
    const QImage picture = icon.pixmap(QSize(32, 32), 1.0).toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(picture.pixel(x, y));
    // The values include alpha, so a transparent pixel counts as a colour of its own.
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size()) + " colours"));
    QVERIFY(colours.size() > 2); // a picture, not a blank
}

void TestWindowLayout::controlPlaces_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("alignment");

    // 0 stands in the rows of the list and the recipe box, whose alignment and caption
    // controlPlaces() does not compare.
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    QTest::newRow("lblPH") << QByteArray("lblPH") << fromTwips(780, 285, 375, 255) << "pH" << right;
    QTest::newRow("txtPH") << QByteArray("txtPH") << fromTwips(1260, 285, 735, 285) << "" << right;
    QTest::newRow("txtConc") << QByteArray("txtConc") << fromTwips(1260, 720, 735, 285) << ""
                             << right;
    QTest::newRow("txtVolume") << QByteArray("txtVolume") << fromTwips(1260, 1155, 735, 285) << ""
                               << right;
    QTest::newRow("lstBuffers") << QByteArray("lstBuffers") << fromTwips(2505, 510, 3015, 1035)
                                << "" << 0;
    QTest::newRow("lblBuffer") << QByteArray("lblBuffer") << fromTwips(2490, 0, 2175, 375)
                               << "Suitable buffer components:" << left;
    // Starts at -9 pixels, left of the client area, and ends at 76. Because the text is
    // right-aligned it can still be wholly visible, which captionsFit() checks on the pixels.
    QTest::newRow("lblConc") << QByteArray("lblConc") << fromTwips(-135, 765, 1275, 285)
                             << "Concentration" << right;
    QTest::newRow("lblConcUnit") << QByteArray("lblConcUnit") << fromTwips(2100, 780, 495, 255)
                                 << "mM" << left;
    QTest::newRow("lblVolume") << QByteArray("lblVolume") << fromTwips(420, 1215, 735, 255)
                               << "Volume" << right;
    QTest::newRow("lblVolumeUnit")
        << QByteArray("lblVolumeUnit") << fromTwips(2100, 1215, 315, 255) << "ml" << left;
    QTest::newRow("txtRecipe") << QByteArray("txtRecipe") << fromTwips(105, 1860, 5415, 1935) << ""
                               << 0;
    QTest::newRow("lblRecipe") << QByteArray("lblRecipe") << fromTwips(120, 1635, 5115, 255)
                               << "Recipe" << left;
    // The leading blank is part of the caption and indents it; the same goes for the two blanks
    // before pKa.
    QTest::newRow("Label1") << QByteArray("Label1") << fromTwips(2505, 270, 2130, 255) << " Buffer"
                            << left;
    QTest::newRow("Label2") << QByteArray("Label2") << fromTwips(4620, 270, 900, 255) << "  pKa"
                            << left;
}

void TestWindowLayout::controlPlaces() {
    QFETCH(QByteArray, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(int, alignment);

    QWidget* control = fixture_->child(name.constData());
    // geometry() is relative to the parent, so the places below mean something only if the parent
    // is the client area.
    QCOMPARE(control->parentWidget(), client());
    QCOMPARE(control->geometry(), place);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        // The mask drops the vertical flags, which would otherwise make the comparison with plain
        // left or right fail.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        const bool bordered = name == "Label1" || name == "Label2";
        QCOMPARE(label->frameShape(), bordered ? QFrame::Box : QFrame::NoFrame);
        if (bordered)
            QCOMPARE(label->lineWidth(), 1);
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        // For an entry field the caption column holds its starting text, which is empty.
        QCOMPARE(field->text(), caption);
        QCOMPARE(int(field->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }
}

void TestWindowLayout::controlSettings() {
    // The accessible names of concentration and volume carry the unit, which on the screen stands
    // in a separate label.
    const QList<std::pair<const char*, QString>> accessible{
        {"txtPH", "pH"}, {"txtConc", "Concentration (mM)"}, {"txtVolume", "Volume (ml)"}};
    for (const auto& [name, accessibleName] : accessible) {
        auto* field = fixture_->child<QLineEdit>(name);
        QCOMPARE(field->accessibleName(), accessibleName);
        QVERIFY(field->isEnabled());
        QVERIFY(!field->isReadOnly());
        // QLineEdit starts with a limit of 32767 characters, so this value is there only if it has
        // been set.
        QCOMPARE(field->maxLength(), std::numeric_limits<int>::max()); // no length limit
    }

    auto* list = fixture_->child<QListWidget>("lstBuffers");
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Rows have to stay in the order in which they were added, since an entry is chosen by its row
    // number in longestRecipesFit().
    QVERIFY(!list->isSortingEnabled());

    auto* recipe = fixture_->child<QPlainTextEdit>("txtRecipe");
    QVERIFY(recipe->isReadOnly());
    QVERIFY(recipe->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(recipe->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(recipe->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(recipe->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(recipe->wordWrapMode(), QTextOption::WordWrap);
    // A click gives the box the focus, for selecting text, but the Tab key passes it by.
    QCOMPARE(recipe->focusPolicy(), Qt::ClickFocus);
}

void TestWindowLayout::menus() {
    // Flattens a menu into strings such as "sep1=-" or "FileClose=&Close". A shortcut adds an item
    // of its own, so one that is not in the expected list makes the comparison fail.
    const auto shape = [](const QList<QAction*>& actions) {
        QStringList items;
        for (const QAction* action : actions) {
            items << action->objectName() + "=" + (action->isSeparator() ? "-" : action->text());
            if (!action->shortcut().isEmpty())
                items << "shortcut " + action->shortcut().toString();
        }
        return items;
    };
    auto* file = fixture_->child<QMenu>("file");
    auto* help = fixture_->child<QMenu>("Help");
    // Compares the actions themselves, so an extra menu or another order fails too.
    QCOMPARE(fixture_->window()->menuBar()->actions(),
             QList<QAction*>({file->menuAction(), help->menuAction()}));
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(help->title(), QStringLiteral("&Help"));
    QCOMPARE(shape(file->actions()),
             QStringList({"filePrint=&Print", "sep1=-", "FileClose=&Close"}));
    QCOMPARE(shape(help->actions()), QStringList({"HelpAbout=&About"}));
}

void TestWindowLayout::noControlSetsItsOwnFont() {
    const QFont font = fixture_->window()->font();
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pointSize(), 8);
    // QFont merely repeats the family that was asked for; QFontInfo names the one actually used,
    // which shows up a silent substitute that would upset the width checks.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans")); // installed
    // The search goes through all levels, so inner widgets such as the viewports of the list and
    // the recipe box are included.
    for (QWidget* control : client()->findChildren<QWidget*>()) {
        // An equal font alone would not do: the attribute tells a font set on the control from one
        // inherited from the window.
        QVERIFY2(!control->testAttribute(Qt::WA_SetFont), qPrintable(control->objectName()));
        QVERIFY2(!control->testAttribute(Qt::WA_SetPalette), qPrintable(control->objectName()));
        QCOMPARE(control->font(), font);
    }
}

void TestWindowLayout::captionsFit() {
    const QImage image = client()->grab().toImage();
    const Ink ink(image);
    for (QLabel* label : client()->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        const QFontMetrics metrics = label->fontMetrics();
        const QRect inside = label->contentsRect();
        QVERIFY2(metrics.horizontalAdvance(label->text()) < inside.width(), qPrintable(name));
        QVERIFY2(metrics.height() <= inside.height(), qPrintable(name));
        // And the caption is drawn inside the client area, none of it to the left of it. Only
        // its own line is looked at: some labels reach behind a neighbouring control.
        const QRect area =
            QRect(label->mapTo(client(), inside.topLeft()), QSize(inside.width(), metrics.height()))
                .intersected(client()->rect());
        // The background is taken from the right end of the line, one row below its top, so that
        // spot has to be free of ink.
        const auto span = ink.span(area, area.topRight() + QPoint(0, 1));
        QVERIFY2(span, qPrintable(name + ": nothing drawn"));
        // True for lblConc, whose start at -9 is clipped to 0. Ink in column 0 would mean that the
        // caption may go on beyond the edge, so the first inked column must lie further right.
        if (area.left() == 0)
            QVERIFY2(span->first > 0, qPrintable(name + ": cut at the window's edge"));
        QVERIFY2(span->second <= area.x() + area.width(), qPrintable(name + ": cut on the right"));
    }
}

void TestWindowLayout::entryFieldsShowTheirLongestValues() {
    fixture_->enter("12.5", "250", "500");
    // The concentration is typed as 250 but shown as 250.00, so it is the formatted text that has
    // to fit.
    const QList<std::pair<const char*, QString>> longest{
        {"txtPH", "12.5"}, {"txtConc", "250.00"}, {"txtVolume", "500"}};
    for (const auto& [name, text] : longest) {
        auto* field = fixture_->child<QLineEdit>(name);
        QCOMPARE(field->text(), text);
        QStyleOptionFrame option;
        option.initFrom(field);
        // initFrom() does not fill in the frame width. Left at its default, the style would work
        // out too large a contents rectangle.
        option.lineWidth =
            field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const QRect contents =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        const QFontMetrics metrics = field->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(text) < contents.width() - 4, name);
        QVERIFY2(metrics.ascent() + metrics.descent() <= contents.height(), name);
    }
}

void TestWindowLayout::pKaColumnLinesUpUnderItsHeading_data() {
    // The second column is the number of entries the search must give for that pH, so a changed
    // result is noticed before anything is measured.
    QTest::addColumn<QString>("pH");
    QTest::addColumn<int>("entries");
    QTest::newRow("pH 7.0: six entries, pKa below 10") << "7" << 6;
    QTest::newRow("pH 2.5: Chloroacetate, the longest name") << "2.5" << 3;
    QTest::newRow("pH 9.4: Ethanolamine and CHES") << "9.4" << 4;
    QTest::newRow("pH 10.5: pKa of 10 and more") << "10.5" << 2;
    QTest::newRow("pH 11: 11.12 first") << "11" << 3;
}

void TestWindowLayout::pKaColumnLinesUpUnderItsHeading() {
    QFETCH(QString, pH);
    QFETCH(int, entries);
    fixture_->enter(pH, "50", "100");
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    QCOMPARE(list->count(), entries);
    list->scrollToTop();

    const QImage image = client()->grab().toImage();
    const Ink ink(image);
    // In logical pixels, so at scale factor 2 it allows three device pixels.
    const qreal tolerance = 1.5;

    // Where "  pKa" is drawn in its heading.
    auto* heading = fixture_->child<QLabel>("Label2");
    // The contents rectangle leaves out the heading's one-pixel border, which would otherwise be
    // found as its leftmost ink.
    const QRect headingInside(heading->mapTo(client(), heading->contentsRect().topLeft()),
                              heading->contentsRect().size());
    const auto headingInk = ink.span(headingInside, headingInside.topRight());
    QVERIFY(headingInk);

    const QWidget* viewport = list->viewport();
    const QRect shown(viewport->mapTo(client(), QPoint(0, 0)), viewport->size());
    std::optional<qreal> rightEdge;
    int checked = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QRect item = list->visualItemRect(list->item(row));
        const QRect rowArea = QRect(viewport->mapTo(client(), item.topLeft()), item.size());
        // A row that is only partly in view is skipped whole, as its digits may be cut at the top
        // or bottom.
        if (rowArea.top() < shown.top() || rowArea.bottom() > shown.bottom())
            continue; // scrolled out of sight
        // The pKa text starts somewhat left of the heading; the names end well before.
        QRect pKaArea = rowArea.adjusted(1, 1, -1, -1);
        // The heading's contents start at 309, so the search starts at 297: far enough left for a
        // two-digit pKa, yet clear of the names.
        pKaArea.setLeft(headingInside.left() - 12);
        pKaArea.setRight(shown.right() - 1);
        // The background comes from the right end of the row itself, so a row drawn in another
        // colour is measured against its own.
        const auto pKaInk = ink.span(pKaArea, QPoint(shown.right() - 1, rowArea.center().y()));
        const QString entry = list->item(row)->text();
        QVERIFY2(pKaInk, qPrintable(entry + ": no pKa drawn in the column"));
        // The search ends at column right() - 1. At scale 1, ink in that column gives an end equal
        // to right() and fails, so a pKa that touches the edge counts as cut off.
        QVERIFY2(pKaInk->second < shown.right(), qPrintable(entry + ": pKa cut off"));
        // Right edges in line; below 10 the first digit stands under the "p" of "  pKa".
        if (!rightEdge)
            rightEdge = pKaInk->second;
        // The first visible row sets the edge that later rows are measured against.
        QVERIFY2(qAbs(pKaInk->second - *rightEdge) <= tolerance, qPrintable(entry));
        // The pKa is the part after the last tab. One below 10 is padded with a blank, as in "
        // 6.99"; one like 10.51 starts further left and is checked by its right edge alone.
        if (entry.section(u'\t', -1).startsWith(u' '))
            QVERIFY2(
                qAbs(pKaInk->first - headingInk->first) <= tolerance,
                qPrintable(
                    entry +
                    QStringLiteral(": %1 against %2").arg(pKaInk->first).arg(headingInk->first)));
        ++checked;
    }
    // Keeps the test from passing because rows were skipped: of six entries at least four must
    // have been measured, of two both.
    QVERIFY(checked >= qMin(entries, 4));
}

void TestWindowLayout::longestRecipesFit_data() {
    QTest::addColumn<QString>("pH");
    QTest::addColumn<int>("entry");
    QTest::newRow("Chloroacetate, the longest name") << "2.5" << 1;
    QTest::newRow("Citrate with the longest reagent") << "6.5" << 1;
}

void TestWindowLayout::longestRecipesFit() {
    QFETCH(QString, pH);
    QFETCH(int, entry);
    // The same large amounts for both rows; the length then depends on the buffer name and the
    // reagent.
    fixture_->enter(pH, "250", "500");
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    list->setCurrentRow(entry);
    auto* recipe = fixture_->child<QPlainTextEdit>("txtRecipe");
    // Makes sure the selection has really filled the box, since an empty one would fit without
    // proving anything.
    QVERIFY(recipe->toPlainText().startsWith(QStringLiteral("To obtain 500 ml of 250 mM")));

    // Without scroll bars, whatever does not fit would be out of sight.
    const QTextDocument* document = recipe->document();
    // The layout of a QPlainTextEdit gives the document height in lines, not pixels, so the block
    // heights are added up below the top margin. A wrapped block counts with all its lines.
    qreal bottom = document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        bottom += document->documentLayout()->blockBoundingRect(block).height();
    QVERIFY2(bottom <= recipe->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(recipe->viewport()->height())));
    // captionsFit() measures the caption of a window just opened; here it is measured again with a
    // buffer selected.
    QVERIFY(fixture_->child<QLabel>("lblRecipe")
                ->fontMetrics()
                .horizontalAdvance(fixture_->child<QLabel>("lblRecipe")->text()) <
            fixture_->child<QLabel>("lblRecipe")->width());
}

void TestWindowLayout::aboutDialogFits() {
    // The call has to return while the dialog is open, or the lookup and the checks below would
    // not be reached.
    fixture_->window()->findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();
    QWidget* about = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->objectName() == QStringLiteral("frmAbout"))
            about = candidate;
    QVERIFY(about);
    // Line breaks and sizes are read only once the dialog is visible, as its layout may still
    // change until then.
    QTRY_VERIFY(about->isVisible());

    auto* text = about->findChild<QTextEdit*>(QStringLiteral("Text1"));
    const QTextDocument* document = text->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() <= 1, qPrintable("wraps: " + block.text()));
    // Unlike the recipe box, a QTextEdit gives its document height in pixels, so it can be
    // compared directly.
    QVERIFY2(document->size().height() <= text->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(document->size().height())
                            .arg(text->viewport()->height())));
    // The text box ends just inside the top of the button; no line may reach behind it.
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("AboutClose"));
    // The final block is left out, so the last line of text has to be in the block before it.
    const QTextBlock last = document->lastBlock().previous();
    // The block's place is relative to the document; adding the top of the text box brings it into
    // the dialog's coordinates, those of the button.
    const qreal lastBottom = text->mapTo(about, QPoint(0, 0)).y() +
                             document->documentLayout()->blockBoundingRect(last).bottom();
    QVERIFY(lastBottom <= ok->y());
    QVERIFY(ok->fontMetrics().horizontalAdvance(ok->text()) < ok->width() - 8);

    // Dismisses the dialog so that cleanup() closes a main window that is no longer blocked by it.
    QTest::mouseClick(ok, Qt::LeftButton);
}

TALOREN_WIDGET_TEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
