// The string grid.
#pragma once

#include "Control.h"

// Left and Right are columns, Top and Bottom are rows, and the edges belong to the rectangle: {1,
// 2, 1, 2} is a single cell.
struct TGridRect {
    int Left, Top, Right, Bottom;
};

// Each value is a bit number in the widget's option mask, so a new option must take the same place
// in the name list of the layout's Options entry.
enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSelect,
    goEditing,
    goTabs,
    goThumbTracking
};
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* owner);
    Property<int> ColCount;
    Property<int> RowCount;
    Property<int> FixedCols;
    Property<int> FixedRows;
    Property<int> DefaultRowHeight;
    IndexedProperty<int> ColWidths;
    Property<TGridRect> Selection;  // starts on row 0
    Property<int> Row;              // the current row
    Property<int> TopRow;

    class Column {
    public:
        Column(TStringGrid* g, int c) : g_(g), c_(c) {}
        // Holds the grid and a position, not the text: converting it to AnsiString reads the grid
        // at that moment, and assigning to it writes there. It must not be used after the grid is
        // gone.
        class Cell {
        public:
            Cell(TStringGrid* g, int c, int r) : g_(g), c_(c), r_(r) {}
            operator AnsiString() const;
            Cell& operator=(const AnsiString& v);
            friend bool operator==(const Cell& a, const AnsiString& b) {
                return AnsiString(a) == b;
            }

        private:
            TStringGrid* g_;
            int c_, r_;
        };
        Cell operator[](int r) const { return Cell(g_, c_, r); }

    private:
        TStringGrid* g_;
        int c_;
    };
    class CellsAccess {
    public:
        explicit CellsAccess(TStringGrid* g) : g_(g) {}
        Column operator[](int c) const { return Column(g_, c); }

    private:
        TStringGrid* g_;
    };
    CellsAccess Cells{this};  // Cells[col][row]

    AnsiString GetCell(int col, int row) const;
    void SetCell(int col, int row, const AnsiString& v);
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
