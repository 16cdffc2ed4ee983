/*
 * Shows a grid of text cells on a Qt table widget and lets the program drive it through properties
 * whose getters and setters work on that widget. Column widths, options and selection therefore
 * live in GridWidget alone. A change of counts, widths or options goes through applySizes, which
 * turns them into header sections, and GridDelegate then paints the cells with the same line
 * widths. A change of the row or column count also restores a selection afterwards. The layout
 * table feeds loaded values into the same properties or straight into the widget.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <climits>

#include "QtText.h"

namespace {

class GridWidget;

// Draws a cell as the class library's grid does: text at 2,2 from the corner, and the
// grid lines asked for (vertical only is not something QTableView's showGrid can do).
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridWidget* g);
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

private:
    GridWidget* grid_;
};

class GridWidget : public QTableWidget {
public:
    // Holds one width per column. The ColWidths setter checks its index against the column count
    // and then writes here without resizing, so applySizes has to run after each change of that
    // count.
    std::vector<int> colWidths;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    // Bit n stands for the TGridOption whose value is n; the five bits set here add up to 31.
    unsigned options = (1u << goFixedVertLine) | (1u << goFixedHorzLine) | (1u << goVertLine) |
                       (1u << goHorzLine) | (1u << goRangeSelect);
    int fixedCols = 1, fixedRows = 1;

    GridWidget() : QTableWidget(5, 5) {
        // Qt does not take ownership of a delegate. The widget frees this one as its child,
        // because GridDelegate passes the grid on as its parent.
        setItemDelegate(new GridDelegate(this));
        // Tab leaves the grid for the next control; the arrows move between the cells.
        setTabKeyNavigation(false);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setMinimumSectionSize(1);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The delegate draws the lines, so Qt's own stay off or they would appear as well.
        setShowGrid(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Scrolling by whole rows makes the value of the vertical scroll bar a row number, which
        // TopRow reads and writes as it is.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setWordWrap(false);
        colWidths.assign(5, defaultColWidth);
        applyOptions();
        selectCells(0, 0, 0, 0);
    }
    bool has(TGridOption o) const { return (options >> o) & 1u; }
    // applySizes adds this pixel to a section and paint takes it off again, so both have to ask
    // here.
    int lineW() const { return has(goVertLine) ? 1 : 0; }
    int lineH() const { return has(goHorzLine) ? 1 : 0; }

    // Column widths and row heights exclude the grid line drawn after each cell.
    void applySizes() {
        // Columns that stay keep their widths, new ones start at the default and dropped ones are
        // forgotten. With a width of 64 and vertical lines on, the section becomes 65 pixels wide.
        colWidths.resize(columnCount(), defaultColWidth);
        for (int c = 0; c < columnCount(); c++)
            horizontalHeader()->resizeSection(c, colWidths[c] + lineW());
        verticalHeader()->setDefaultSectionSize(defaultRowHeight + lineH());
        for (int r = 0; r < rowCount(); r++)
            verticalHeader()->resizeSection(r, defaultRowHeight + lineH());
    }
    void applyOptions() {
        setSelectionBehavior(has(goRowSelect) ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
        setSelectionMode(has(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                            : QAbstractItemView::SingleSelection);
        // Turning a line on or off changes the sections by a pixel, so the sizes are set again.
        applySizes();
        viewport()->update();
    }
    void selectCells(int left, int top, int right, int bottom) {
        // std::clamp needs a lower bound that is not above the upper one, and an empty grid would
        // give the range 0 to -1.
        if (rowCount() == 0 || columnCount() == 0) return;
        auto clampC = [&](int c) { return std::clamp(c, 0, columnCount() - 1); };
        auto clampR = [&](int r) { return std::clamp(r, 0, rowCount() - 1); };
        // On a 5 by 5 grid a request for row 9 ends on row 4, and the -1 values that selectionRect
        // gives for no selection end on cell 0,0.
        left = clampC(left), right = clampC(right), top = clampR(top), bottom = clampR(bottom);
        if (has(goRowSelect)) left = 0, right = columnCount() - 1;
        QItemSelection sel(model()->index(top, left), model()->index(bottom, right));
        // NoUpdate moves the current cell without touching the selection; the next call then
        // replaces the old selection with the whole block.
        selectionModel()->setCurrentIndex(model()->index(top, left), QItemSelectionModel::NoUpdate);
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    // The grid always has a selection, as the class library's does: after a change of
    // the row or column count, the old rows stay selected, or the nearest row when they went.
    void keepSelection(int oldTop) {
        if (rowCount() == 0 || columnCount() == 0) return;
        if (!selectionModel()->selection().isEmpty()) return;
        int c = std::max(currentColumn(), 0);
        // Reached when Qt dropped the selection along with the removed cells. If row 4 was
        // selected and three rows remain, oldTop 4 is clamped to row 2; a grid that had no rows
        // passes -1 and gets row 0.
        selectCells(c, oldTop, c, oldTop);
    }
    // Gives the smallest rectangle around the selected ranges. With nothing selected it falls back
    // to the current cell, and to -1 in all four fields when there is none.
    TGridRect selectionRect() const {
        const QItemSelection sel = selectionModel()->selection();
        if (sel.isEmpty()) {
            QModelIndex cur = currentIndex();
            if (!cur.isValid()) return TGridRect{-1, -1, -1, -1};
            return TGridRect{cur.column(), cur.row(), cur.column(), cur.row()};
        }
        TGridRect r{INT_MAX, INT_MAX, -1, -1};
        for (const QItemSelectionRange& range : sel) {
            r.Left = std::min(r.Left, range.left());
            r.Top = std::min(r.Top, range.top());
            r.Right = std::max(r.Right, range.right());
            r.Bottom = std::max(r.Bottom, range.bottom());
        }
        return r;
    }
    // updateGeometries is protected in Qt; this opens it to the TopRow setter.
    void syncGeometry() { updateGeometries(); }
};

GridDelegate::GridDelegate(GridWidget* g) : QStyledItemDelegate(g), grid_(g) {}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QRect r = o.rect;
    // The section includes the line pixel, so a 65-pixel section leaves a 64-pixel cell and its
    // last pixel column stays free for the line.
    QRect cell = r.adjusted(0, 0, -grid_->lineW(), -grid_->lineH());
    bool selected = o.state & QStyle::State_Selected;
    const QPalette& pal = o.palette;
    p->save();
    // The Active colours are used even when the grid lacks the focus, so the selection does not
    // fade when the user moves to another control.
    p->fillRect(cell, selected ? pal.color(QPalette::Active, QPalette::Highlight)
                               : pal.color(QPalette::Base));
    p->setFont(o.font);
    p->setPen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                       : pal.color(QPalette::Text));
    // Long text is cut at the cell's edge. The clip is lifted before the lines are drawn, because
    // they lie outside the cell.
    p->setClipRect(cell);
    p->drawText(cell.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                i.data(Qt::DisplayRole).toString());
    p->setClipping(false);
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    if (grid_->lineW()) p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (grid_->lineH()) p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->restore();
}

}  // namespace

// ---- TStringGrid -------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* owner)
    : TWinControl(owner),
      ColCount([this] { return WidgetOf<GridWidget>(this)->columnCount(); },
               [this](const int& v) {
                   auto* g = WidgetOf<GridWidget>(this);
                   // The top row is read first, because the selection may be gone once the count
                   // has changed. applySizes then brings colWidths to the new length before
                   // keepSelection runs.
                   int top = g->selectionRect().Top;
                   g->setColumnCount(std::max(v, 0));
                   g->applySizes();
                   g->keepSelection(top);
               }),
      RowCount([this] { return WidgetOf<GridWidget>(this)->rowCount(); },
               [this](const int& v) {
                   auto* g = WidgetOf<GridWidget>(this);
                   int top = g->selectionRect().Top;
                   // A negative count becomes 0. New rows get their height from the applySizes
                   // call that follows.
                   g->setRowCount(std::max(v, 0));
                   g->applySizes();
                   g->keepSelection(top);
               }),
      FixedCols([this] { return WidgetOf<GridWidget>(this)->fixedCols; },
                [this](const int& v) { WidgetOf<GridWidget>(this)->fixedCols = v; }),
      FixedRows([this] { return WidgetOf<GridWidget>(this)->fixedRows; },
                [this](const int& v) { WidgetOf<GridWidget>(this)->fixedRows = v; }),
      DefaultRowHeight([this] { return WidgetOf<GridWidget>(this)->defaultRowHeight; },
                       [this](const int& v) {
                           auto* g = WidgetOf<GridWidget>(this);
                           g->defaultRowHeight = v;
                           g->applySizes();
                       }),
      ColWidths(
          [this](int c) {
              auto* g = WidgetOf<GridWidget>(this);
              // A column without a stored width reports the default instead of failing.
              return c >= 0 && c < (int)g->colWidths.size() ? g->colWidths[c] : g->defaultColWidth;
          },
          [this](int c, const int& v) {
              auto* g = WidgetOf<GridWidget>(this);
              // Writes to columns that do not exist are dropped, which also keeps the index below
              // inside colWidths.
              if (c < 0 || c >= g->columnCount()) return;
              g->colWidths[c] = v;
              g->applySizes();
          }),
      Selection([this] { return WidgetOf<GridWidget>(this)->selectionRect(); },
                [this](const TGridRect& r) {
                    WidgetOf<GridWidget>(this)->selectCells(r.Left, r.Top, r.Right, r.Bottom);
                }),
      Row([this] { return WidgetOf<GridWidget>(this)->currentRow(); },
          [this](const int& r) {
              auto* g = WidgetOf<GridWidget>(this);
              // Keeps the current column, or takes column 0 when there is no current cell.
              int c = std::max(g->currentColumn(), 0);
              g->selectCells(c, r, c, r);
          }),
      TopRow([this] { return WidgetOf<GridWidget>(this)->verticalScrollBar()->value(); },
             [this](const int& r) {
                 auto* g = WidgetOf<GridWidget>(this);
                 // Qt may still hold the scroll range from before the last change, and setValue
                 // clamps to that range, so without this refresh a row just added might not be
                 // reached.
                 g->syncGeometry();
                 g->verticalScrollBar()->setValue(r);
             }) {
    // The lambdas above look up the widget only when they are called, so the properties must not
    // be used before setWidget has run.
    auto* g = new GridWidget;
    setWidget(g, baseNoMouse);
    // A Qt scroll area gets its mouse events on the viewport, so clicks have to be caught there.
    installMouseFilter(g->viewport(), baseClick | baseDblClick);
}

AnsiString TStringGrid::GetCell(int col, int row) const {
    auto* g = WidgetOf<GridWidget>(this);
    // A cell outside the grid reads as empty text, as does one that was never written and so has
    // no item. Note that QTableWidget takes the row first, unlike this method.
    if (col < 0 || row < 0 || col >= g->columnCount() || row >= g->rowCount()) return AnsiString();
    QTableWidgetItem* it = g->item(row, col);
    return it ? FromQt(it->text()) : AnsiString();
}

void TStringGrid::SetCell(int col, int row, const AnsiString& v) {
    auto* g = WidgetOf<GridWidget>(this);
    if (col < 0 || row < 0 || col >= g->columnCount() || row >= g->rowCount()) return;
    if (QTableWidgetItem* it = g->item(row, col)) {
        it->setText(ToQt(v));
        return;
    }
    // Items are made on the first write. The flags leave out editing, and setItem hands the item
    // over to the table, which deletes it.
    auto* it = new QTableWidgetItem(ToQt(v));
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    g->setItem(row, col, it);
}

TStringGrid::Column::Cell::operator AnsiString() const { return g_->GetCell(c_, r_); }

TStringGrid::Column::Cell& TStringGrid::Column::Cell::operator=(const AnsiString& v) {
    g_->SetCell(c_, r_, v);
    return *this;
}

const LayoutClass& TStringGrid::Layout() {
    typedef TStringGrid C;
    static const LayoutClass table =
        LayoutTable<C>("TStringGrid", TWinControl::Layout())
            .Value("ColCount", &C::ColCount)
            .Value("RowCount", &C::RowCount)
            .Value("FixedCols", &C::FixedCols)
            .Value("FixedRows", &C::FixedRows)
            .Value("DefaultRowHeight", &C::DefaultRowHeight)
            .Set("DefaultColWidth",
                 [](C& c, const LayoutEntry& e) {
                     auto* g = WidgetOf<GridWidget>(&c);
                     g->defaultColWidth = LayoutInt(e);
                     // Resets the width of each column, so DefaultColWidth has to be applied
                     // before ColWidths or the single widths are lost.
                     g->colWidths.assign(g->columnCount(), g->defaultColWidth);
                     g->applySizes();
                 })
            .Set("ColWidths",
                 [](C& c, const LayoutEntry& e) {
                     // Entry n of the list goes to column n. The ColWidths setter drops widths
                     // beyond the column count, so ColCount has to be applied first.
                     std::vector<AnsiString> widths = LayoutStrings(e);
                     for (size_t col = 0; col < widths.size(); col++) {
                         int w;
                         try {
                             w = StrToInt(widths[col]);
                         } catch (EConvertError&) {
                             throw Exception("Bad value for property " + e.name);
                         }
                         c.ColWidths[(int)col] = w;
                     }
                 })
            .Set("Options",
                 [](C& c, const LayoutEntry& e) {
                     auto* g = WidgetOf<GridWidget>(&c);
                     // The names follow the order of TGridOption, since has reads bit n as the
                     // option with value n.
                     g->options =
                         LayoutSet(e, {"goFixedVertLine", "goFixedHorzLine", "goVertLine",
                                       "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
                                       "goRowSelect", "goEditing", "goTabs", "goThumbTracking"});
                     // The selection is saved and set again so that it widens to whole rows when
                     // goRowSelect has just been turned on.
                     TGridRect sel = g->selectionRect();
                     g->applyOptions();
                     g->selectCells(sel.Left, sel.Top, sel.Right, sel.Bottom);
                 })
            .Set("ScrollBars",
                 [](C& c, const LayoutEntry& e) {
                     auto* g = WidgetOf<GridWidget>(&c);
                     // The result is compared with TScrollStyle values, so the names must keep
                     // that order.
                     int s = LayoutEnum(e, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
                     g->setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth
                                                         ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
                     g->setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth
                                                       ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
                 })
            .Set("BorderStyle", [](C& c, const LayoutEntry& e) {
                int b = LayoutEnum(e, {"bsNone", "bsSingle"});
                WidgetOf<GridWidget>(&c)->setFrameShape(b == 0 ? QFrame::NoFrame
                                                               : QFrame::StyledPanel);
            });
    return table;
}

namespace {

// The class is known to the loader from the start.
const bool known = (TStringGrid::Layout(), true);

}  // namespace
