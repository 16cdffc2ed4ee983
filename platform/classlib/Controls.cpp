// The concrete controls of the class library over Qt widgets. Each control creates its
// widget and hands it to TControl::setWidget; the rules of which action fires which
// event (program write or user action) are the class library's, not Qt's.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "QtText.h"
#include "ClassLibrary.h"
#include "ClassLibraryInternal.h"

namespace {

// Runs a handler of the program; the copy keeps it alive if the handler rebinds itself.
void fire(const TNotifyEvent& ev, TObject* sender) {
    // An unset event returns before Dispatch is reached, so the controls below may fire any event
    // without testing it first. The lambda refers to the local copy, not to the control's own
    // event member.
    if (!ev) return;
    TNotifyEvent call = ev;
    Dispatch([&] { call(sender); });
}

Exception listIndexError(int i) {
    return Exception("List index out of bounds (" + IntToStr(i) + ")");
}

// ---- TDateTime against Qt dates (local calendar days, no time zones) -------------

const QDate kDayZero(1899, 12, 30);

// Floor, not truncation, picks the day, so values before day zero work as well: -0.25 floors to
// day -1 and TimeOfDay gives 0.75, and the two add up to -0.25 again. 2.5 gives the second day
// after day zero and a time of 0.5.
QDate ToQDate(TDateTime v) { return kDayZero.addDays((qint64)std::floor(v)); }
double DaysOf(const QDate& d) { return (double)kDayZero.daysTo(d); }
double TimeOfDay(TDateTime v) { return v - std::floor(v); }

// ShortDateFormat (class-library letters d, m, y in any case, '/' for DateSeparator) as
// a Qt display format.
QString QtDateFormat(const AnsiString& f) {
    // Walks the format in runs of one letter, compared without regard to case, and translates each
    // run as a whole. With '.' as DateSeparator, "DD/MM/YYYY" splits into five runs and comes out
    // as "dd.MM.yyyy".
    QString out;
    size_t i = 0;
    while (i < f.size()) {
        char c = (char)std::tolower((unsigned char)f[i]);
        // The run length starts at 1 for the character already read, so i moves on by at least one
        // each round and the loop ends for any input.
        size_t n = 1;
        while (i + n < f.size() && std::tolower((unsigned char)f[i + n]) == c) n++;
        if (c == 'd') {
            // Qt knows d to dddd only, so a longer run is cut to four letters.
            out += QString(int(std::min<size_t>(n, 4)), QLatin1Char('d'));
        } else if (c == 'm') {
            // The month must be a capital M, since Qt reads a lower-case m as minutes.
            out += QString(int(std::min<size_t>(n, 4)), QLatin1Char('M'));
        } else if (c == 'y') {
            // Qt has only a two-digit and a four-digit year, so "y" becomes "yy" and "yyy" becomes
            // "yyyy".
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            // Everything else is literal text, copied one character at a time from f, so it keeps
            // its own case. Letters go in quotes because Qt would take an h or an s as a time
            // field, and a quote is doubled because that is how Qt writes one. The test for '/'
            // uses the format's character, while the quoting applies to the separator put in its
            // place.
            for (size_t k = 0; k < n; k++) {
                char ch = c == '/' ? DateSeparator : f[i + k];
                if (ch == '\'') out += QStringLiteral("''");
                else if (std::isalpha((unsigned char)ch)) out += QLatin1Char('\'') + ToQt(AnsiString(1, ch)) + QLatin1Char('\'');
                else out += ToQt(AnsiString(1, ch));
            }
        }
        i += n;
    }
    return out;
}

// ---- widgets ----------------------------------------------------------------------

class LabelWidget : public QLabel {
public:
    bool autoSize = true;
    bool transparent = false;
    // The two halves of the alignment are kept apart because Alignment and Layout are set
    // separately, while QLabel takes one combined value. Whoever changes one half must pass hAlign
    // | vAlign to setAlignment again.
    Qt::Alignment hAlign = Qt::AlignLeft;
    Qt::Alignment vAlign = Qt::AlignTop;

    LabelWidget() {
        // Qt would otherwise guess the format and render a caption that looks like markup as rich
        // text.
        setTextFormat(Qt::PlainText);
        setAlignment(hAlign | vAlign);
    }
    // Gives the label the size its text needs. With word wrap the width is fixed by the program
    // and only the height follows; without it both come from the size hint. It has to run after
    // each change of text, font or wrapping, because nothing else resizes the label.
    void fit() {
        if (!autoSize) return;
        if (wordWrap()) resize(width(), heightForWidth(width()));
        else resize(sizeHint());
    }

    // A transparent label fills with a transparent brush, whatever Color asked for: an
    // opaque fill would also stop the parent from painting under it.
    void keepTransparent() {
        // The alpha test also ends a recursion: setPalette raises another PaletteChange, which
        // comes back here through changeEvent and finds the brush already transparent.
        if (!transparent || palette().color(QPalette::Window).alpha() == 0) return;
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::transparent);
        setPalette(p);
    }

protected:
    void changeEvent(QEvent* e) override {
        // QLabel handles the event first, so fit measures with the new font.
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) fit();
        if (e->type() == QEvent::PaletteChange) keepTransparent();
    }
};

class ButtonWidget : public QPushButton {
public:
    int modalResult = mrNone;
    ButtonWidget() {
        // Qt makes a push button inside a QDialog auto-default, which lets a focused button take
        // over Return from the one marked Default. With this off, only the Default property
        // decides.
        setAutoDefault(false);
        setDefault(false);
    }
};

// The combo's line edit: a Return makes QComboBox emit activated for a text that
// matches a line; that is no choice of the user's and must not fire OnChange.
class ComboLineEdit : public QLineEdit {
public:
    // True only while QLineEdit handles a Return or Enter. The combo emits activated from within
    // that call, so the handler connected in TComboBox can read the flag to tell such a signal
    // from a choice in the list.
    bool inReturn = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool ret = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (ret) inReturn = true;
        QLineEdit::keyPressEvent(e);
        if (ret) inReturn = false;
        // Runs after the base class has inserted the key and the completer has added its part,
        // since it works on the selection that this leaves behind.
        takeCaseOfCompletedLine();
    }
    // The inline completion keeps the typed letters; the class library shows the line
    // with the list's own capitals, the completed part selected.
    void takeCaseOfCompletedLine() {
        auto* combo = qobject_cast<QComboBox*>(parentWidget());
        // An inline completion shows as a selection reaching to the end of the text. Anything
        // else, such as a selection in the middle or none, is left as the user made it.
        if (!combo || !hasSelectedText() || selectionStart() + selectedText().size() != text().size()) return;
        int i = combo->findText(text(), Qt::MatchFixedString);
        if (i < 0 || combo->itemText(i) == text()) return;
        // Suppose "lo" was typed and completed to "london" for the line "London": the selection
        // starts at 2, the text becomes "London", and setSelection(6, -4) selects backwards from
        // the end. The cursor therefore stands at 2, and the next key replaces the completed part.
        // setText does not emit textEdited, so the change of capitals fires no extra OnChange.
        int typed = selectionStart();
        setText(combo->itemText(i));
        setSelection(text().size(), typed - text().size());
    }
};

// Uniform item height (ItemHeight) for the list controls.
class HeightDelegate : public QStyledItemDelegate {
public:
    // Zero or less leaves each item the height the style asks for.
    int itemHeight = 0;
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        if (itemHeight > 0) s.setHeight(itemHeight);
        return s;
    }
};

class ListWidget : public QListWidget {
public:
    // Must point to the delegate that is really installed, because setItemHeight and the
    // ItemHeight properties go through it. CheckListWidget redirects it to its own delegate.
    HeightDelegate* heights;
    std::function<void()> userSelect;  // the user picked a line (mouse or keys)

    ListWidget() : heights(new HeightDelegate(this)) {
        setItemDelegate(heights);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSortingEnabled(false);
        // Lets the view measure one item and use that size for all, which holds because
        // HeightDelegate gives each the same height.
        setUniformItemSizes(true);
    }
    void setItemHeight(int h) {
        heights->itemHeight = h;
        // Changing the delegate's field tells the view nothing, so the layout is redone by hand.
        doItemsLayout();
    }
    int selectedRow() const {
        // Qt keeps a current row apart from the selection, and a row can be current without being
        // selected. Only a row that is both counts as chosen; otherwise the result is -1, the
        // value ItemIndex uses for no line.
        int r = currentRow();
        return r >= 0 && item(r)->isSelected() ? r : -1;
    }
    // The program's way to choose a line: it never calls userSelect, so a write of ItemIndex fires
    // no OnClick. Any row outside the list, not just -1, clears both the selection and the current
    // row.
    void selectRow(int r) {
        if (r >= 0 && r < count()) {
            setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
        } else {
            clearSelection();
            setCurrentRow(-1, QItemSelectionModel::Clear);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The base class moves the selection first, so a handler that reads ItemIndex sees the
        // line just clicked. Only a left press on a real line counts: the empty space below the
        // last line fires nothing, while a click on the line already selected fires again.
        QListWidget::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid() && userSelect)
            userSelect();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Keys count only when they change the selected row, so Down on the last line or a key
        // that merely scrolls stays silent.
        int before = selectedRow();
        QListWidget::keyPressEvent(e);
        if (selectedRow() != before && userSelect) userSelect();
    }
};

// A check-list item is only its tick box, drawn at the item's top-left corner; a click
// anywhere on the item or the space bar toggles it. The user's toggles come through
// here alone, so a program write of a mark never reaches OnClickCheck.
class CheckDelegate : public HeightDelegate {
public:
    std::function<void(int)> userToggle;
    using HeightDelegate::HeightDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyleOptionButton box;
        box.rect = QRect(o.rect.left(), o.rect.top(), 13, 13);
        // The state is built from scratch and not taken from the view's option, so selection and
        // focus leave no trace on the drawn box.
        box.state = QStyle::State_Enabled;
        box.state |= i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, o.widget);
    }
    // The inherited version would write the check state into the model by itself. This one leaves
    // the model alone and hands only the row to userToggle, which does the write and fires the
    // event.
    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem& o,
                     const QModelIndex& i) override {
        switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            // Returning false hands the event back to the view. That happens for other buttons and
            // for a release that has left the item's rectangle, so neither toggles.
            if (me->button() != Qt::LeftButton || !o.rect.contains(me->position().toPoint())) return false;
            if (userToggle) userToggle(i.row());
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return true;  // the second click of a double click toggles on its release
        case QEvent::KeyPress: {
            int k = static_cast<QKeyEvent*>(e)->key();
            if (k != Qt::Key_Space && k != Qt::Key_Select) return false;
            if (userToggle) userToggle(i.row());
            return true;
        }
        default:
            return false;
        }
    }
};

class CheckListWidget : public ListWidget {
public:
    CheckDelegate* checks;
    CheckListWidget() : checks(new CheckDelegate(this)) {
        // The base constructor has already installed a plain HeightDelegate. Without this line
        // setItemHeight would go on writing to that one, which no longer measures the items. The
        // replaced delegate is a child of the widget and is freed with it.
        heights = checks;
        setItemDelegate(checks);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
};

// The whole widget is the click area, as in the class library (Qt's is indicator + text).
// A click only ever chooses (Qt unticks a radio button that is alone in its parent).
class RadioWidget : public QRadioButton {
protected:
    // Qt asks this for each mouse position during a click, so a press to the right of the caption
    // is accepted too.
    bool hitButton(const QPoint& p) const override { return rect().contains(p); }
    void nextCheckState() override {
        // A click on a button that is already ticked changes nothing, so no toggled signal comes
        // and OnClick stays silent.
        if (!isChecked()) setChecked(true);
    }
};

class ImageWidget : public QLabel {
public:
    // The picture as loaded, never altered. Each refresh derives the shown pixmap from it, so the
    // flags can be switched back and forth without loss.
    QPixmap picture;
    bool transparent = false, stretch = false, center = false;
    ImageWidget() { setAlignment(Qt::AlignLeft | Qt::AlignTop); }
    void refresh() {
        // With scaled contents the pixmap fills the whole label, so the alignment set next matters
        // only when stretch is off.
        setScaledContents(stretch);
        setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        if (picture.isNull()) {
            clear();
            return;
        }
        // The mask goes on this copy alone; QPixmap detaches on a change, so switching transparent
        // off again brings the white pixels back. A picture that has its own alpha channel is
        // shown as it is.
        QPixmap shown = picture;
        // Bitmaps have no alpha: their white is the transparent colour.
        if (transparent && !shown.hasAlphaChannel()) shown.setMask(shown.createMaskFromColor(Qt::white));
        setPixmap(shown);
    }
};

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
    // The widths the program asked for, without the grid line. After applySizes there is exactly
    // one entry per column, and the setter of ColWidths relies on that when it indexes by column.
    std::vector<int> colWidths;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    // One bit per grid option, at the position of its TGridOption value; has() shifts by that
    // value.
    unsigned options = (1u << goFixedVertLine) | (1u << goFixedHorzLine) | (1u << goVertLine) |
                       (1u << goHorzLine) | (1u << goRangeSelect);
    int fixedCols = 1, fixedRows = 1;

    GridWidget() : QTableWidget(5, 5) {
        setItemDelegate(new GridDelegate(this));
        horizontalHeader()->hide();
        verticalHeader()->hide();
        // Without this Qt would widen narrow columns and rows to the style's own minimum, and the
        // sizes asked for would not be kept.
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setMinimumSectionSize(1);
        // The user cannot drag the sections, and Qt does not stretch them, so the sizes set in
        // applySizes stay in force.
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setShowGrid(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Scrolling by item makes the value of the vertical scroll bar a row number. TopRow reads
        // and writes that value directly and would mean pixels in the other mode.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setWordWrap(false);
        // The widths must be filled before applyOptions, which goes on to size every section; the
        // first selection comes last, since it depends on the options.
        colWidths.assign(5, defaultColWidth);
        applyOptions();
        selectCells(0, 0, 0, 0);
    }
    bool has(TGridOption o) const { return (options >> o) & 1u; }
    int lineW() const { return has(goVertLine) ? 1 : 0; }
    int lineH() const { return has(goHorzLine) ? 1 : 0; }

    // Column widths and row heights exclude the grid line drawn after each cell.
    void applySizes() {
        // New columns get the default width, and the widths of removed columns are dropped, so a
        // column that is removed and added again starts at the default.
        colWidths.resize(columnCount(), defaultColWidth);
        // The section includes the line: a width of 64 with vertical lines on makes a section of
        // 65 pixels, of which GridDelegate paints 64 as the cell.
        for (int c = 0; c < columnCount(); c++) horizontalHeader()->resizeSection(c, colWidths[c] + lineW());
        // The default size serves rows added later; the loop after it also resets the rows that
        // exist now.
        verticalHeader()->setDefaultSectionSize(defaultRowHeight + lineH());
        for (int r = 0; r < rowCount(); r++) verticalHeader()->resizeSection(r, defaultRowHeight + lineH());
    }
    void applyOptions() {
        setSelectionBehavior(has(goRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        setSelectionMode(has(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                            : QAbstractItemView::SingleSelection);
        // Switching a line option changes every section by one pixel, so the sizes are applied
        // again before the repaint.
        applySizes();
        viewport()->update();
    }
    // Selects a block of cells, with its top-left cell as the current one. Coordinates outside the
    // grid are pulled to the nearest edge, so in a grid of 5 rows both row 9 and row 20 mean row
    // 4.
    void selectCells(int left, int top, int right, int bottom) {
        // An empty grid has no cell to select, and std::clamp needs its upper bound to be no less
        // than 0.
        if (rowCount() == 0 || columnCount() == 0) return;
        auto clampC = [&](int c) { return std::clamp(c, 0, columnCount() - 1); };
        auto clampR = [&](int r) { return std::clamp(r, 0, rowCount() - 1); };
        left = clampC(left), right = clampC(right), top = clampR(top), bottom = clampR(bottom);
        if (has(goRowSelect)) left = 0, right = columnCount() - 1;
        QItemSelection sel(model()->index(top, left), model()->index(bottom, right));
        // The current cell moves with NoUpdate, so this step leaves the selection alone and the
        // next one replaces it as a whole. The Row property reads this current cell.
        selectionModel()->setCurrentIndex(model()->index(top, left), QItemSelectionModel::NoUpdate);
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    // The grid always has a selection, as the class library's does: after a change of
    // the row or column count, the old rows stay selected, or the nearest row when they went.
    void keepSelection(int oldTop) {
        if (rowCount() == 0 || columnCount() == 0) return;
        if (!selectionModel()->selection().isEmpty()) return;
        // With no current cell the column is -1, and the first column is used instead. An oldTop
        // of -1, from a grid that had no cells, is likewise pulled to row 0 by selectCells.
        int c = std::max(currentColumn(), 0);
        selectCells(c, oldTop, c, oldTop);
    }
    // The bounding rectangle of the selection. With nothing selected it falls back to the current
    // cell, and with no current cell to -1 in all four members.
    TGridRect selectionRect() const {
        const QItemSelection sel = selectionModel()->selection();
        if (sel.isEmpty()) {
            QModelIndex cur = currentIndex();
            if (!cur.isValid()) return TGridRect{-1, -1, -1, -1};
            return TGridRect{cur.column(), cur.row(), cur.column(), cur.row()};
        }
        // The start values lie beyond any real cell, so the first range replaces all four. Two
        // ranges covering rows 1 to 2 and row 4 give Top 1 and Bottom 4.
        TGridRect r{INT_MAX, INT_MAX, -1, -1};
        for (const QItemSelectionRange& range : sel) {
            r.Left = std::min(r.Left, range.left());
            r.Top = std::min(r.Top, range.top());
            r.Right = std::max(r.Right, range.right());
            r.Bottom = std::max(r.Bottom, range.bottom());
        }
        return r;
    }
    // Opens a protected method of the view, so that TopRow can bring the scroll bar's range up to
    // date before it writes a position.
    void syncGeometry() { updateGeometries(); }
};

// The grid is also the delegate's parent and frees it, so grid_ stays valid for as long as the
// delegate is in use.
GridDelegate::GridDelegate(GridWidget* g) : QStyledItemDelegate(g), grid_(g) {}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QRect r = o.rect;
    // Leaves out the last pixel column and row when lines are on. A section of 65 by 25 gives a
    // cell of 64 by 24, with the lines in the pixels left over.
    QRect cell = r.adjusted(0, 0, -grid_->lineW(), -grid_->lineH());
    bool selected = o.state & QStyle::State_Selected;
    const QPalette& pal = o.palette;
    p->save();
    // The Active colour group is named outright, so a selected cell keeps its colours when the
    // grid loses the focus.
    p->fillRect(cell, selected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
    p->setFont(o.font);
    p->setPen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text));
    // Clipping cuts long text at the cell's edge. It has to be lifted again before the lines are
    // drawn, because they lie just outside this rectangle.
    p->setClipRect(cell);
    p->drawText(cell.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                i.data(Qt::DisplayRole).toString());
    p->setClipping(false);
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    // right() and bottom() of a QRect are the last pixels inside it, so each line stays within its
    // own section.
    if (grid_->lineW()) p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (grid_->lineH()) p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->restore();
}

class PickerWidget : public QDateTimeEdit {
public:
    double timeOfDay = 0.0;  // the picker shows the date only but holds a time too
    QDate lastDate;          // the date OnChange last reported (Return re-emits it)
    // Set around setDate in the setter of Date, because Qt emits dateChanged from within that
    // call.
    bool programWrite = false;
    QLineEdit* editor() const { return lineEdit(); }
};

// An integer field whose text may hold anything (no validator), with up/down buttons.
class SpinWidget : public QAbstractSpinBox {
public:
    std::function<void(int)> userStep;
    int minValue = 0, maxValue = 0;  // equal: no bounds
    QLineEdit* editor() const { return lineEdit(); }
    // The two bounds may stand in either order, since std::clamp needs the smaller one first. With
    // 1 and 10 a value of 12 becomes 10; with both equal, even at 5, any value passes.
    int bounded(int v) const {
        return minValue == maxValue ? v : std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    }
    // Qt calls this for the buttons, the arrow keys and the wheel, with a negative count for down.
    // The widget changes nothing itself; the control computes and writes the new value.
    void stepBy(int steps) override {
        if (userStep) userStep(steps);
    }

protected:
    // The base class cannot know whether the text has reached a bound, so both buttons stay
    // enabled and the bounds are applied when the new value is written.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

template <class W>
W* as(const TControl* c) {
    // An unchecked cast: W must be the class, or a base of the class, that the control's
    // constructor gave to setWidget. It also means that no property can be used before setWidget
    // has run.
    return static_cast<W*>(c->Widget());
}

// ---- string lists over the widgets ------------------------------------------------

class ListStrings : public TStrings {
public:
    // Works straight on the widget's items and keeps no lines of its own, so the list and the
    // screen cannot differ. The widget is not owned here.
    explicit ListStrings(ListWidget* w, bool checkable) : w_(w), checkable_(checkable) {}
    int Add(const AnsiString& s) override {
        auto* it = new QListWidgetItem(ToQt(s));
        if (checkable_) {
            // The flags leave out editing, and the explicit check state is what makes the item
            // carry a mark at all. Both are set before the item joins the list.
            it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setCheckState(Qt::Unchecked);
        }
        w_->addItem(it);
        return w_->count() - 1;
    }
    void Clear() override { w_->clear(); }
    void Delete(int i) override {
        check(i);
        // takeItem removes the item from the list and passes its ownership to the caller, hence
        // the delete.
        delete w_->takeItem(i);
    }
    int GetCount() const override { return w_->count(); }
    AnsiString Get(int i) const override {
        check(i);
        return FromQt(w_->item(i)->text());
    }
    void Put(int i, const AnsiString& s) override {
        check(i);
        w_->item(i)->setText(ToQt(s));
    }

private:
    void check(int i) const {
        if (i < 0 || i >= w_->count()) throw listIndexError(i);
    }
    ListWidget* w_;
    bool checkable_;
};

// Changes of the list never touch the edit text of the combo (Qt would select the first
// line added to an empty list, and clear or replace the text with the current line).
class ComboStrings : public TStrings {
public:
    explicit ComboStrings(QComboBox* w) : w_(w) {}
    int Add(const AnsiString& s) override {
        keepText([&] {
            // Qt makes the first line added to an empty combo the current one, so that is undone
            // here. Both steps run inside keepText, since each of them may alter the edit text.
            bool wasEmpty = w_->count() == 0;
            w_->addItem(ToQt(s));
            if (wasEmpty) w_->setCurrentIndex(-1);
        });
        return w_->count() - 1;
    }
    void Clear() override {
        keepText([&] { w_->clear(); });
    }
    void Delete(int i) override {
        check(i);
        keepText([&] { w_->removeItem(i); });
    }
    int GetCount() const override { return w_->count(); }
    AnsiString Get(int i) const override {
        check(i);
        return FromQt(w_->itemText(i));
    }
    void Put(int i, const AnsiString& s) override {
        check(i);
        keepText([&] { w_->setItemText(i, ToQt(s)); });
    }

private:
    void check(int i) const {
        if (i < 0 || i >= w_->count()) throw listIndexError(i);
    }
    template <class F>
    void keepText(F change) {
        // Without a line edit the combo shows its current line and has no text of its own to keep,
        // so the change is simply made.
        QLineEdit* le = w_->lineEdit();
        if (!le) {
            change();
            return;
        }
        // The text must be taken before the change runs. It is written back only when it differs,
        // and setText does not emit textEdited, so OnChange stays silent in either case.
        QString text = le->text();
        change();
        if (le->text() != text) le->setText(text);
    }
    QComboBox* w_;
};

// Replaces the whole content: lines already in the list are cleared, not added to.
void fillStrings(TStrings* s, const std::vector<AnsiString>& lines) {
    s->Clear();
    for (const AnsiString& l : lines) s->Add(l);
}

}  // namespace

// ---- TLabel ---------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner)
    : TControl(owner),
      Caption([this] { return FromQt(as<LabelWidget>(this)->text()); },
              [this](const AnsiString& v) {
                  // Fitting comes after the new text is set, since the size is measured from it;
                  // with AutoSize off the label keeps its size.
                  auto* w = as<LabelWidget>(this);
                  w->setText(ToQt(v));
                  w->fit();
              }),
      Alignment(
          [this] {
              Qt::Alignment a = as<LabelWidget>(this)->hAlign;
              return a == Qt::AlignHCenter ? taCenter : a == Qt::AlignRight ? taRightJustify : taLeftJustify;
          },
          [this](const TAlignment& v) {
              auto* w = as<LabelWidget>(this);
              w->hAlign = v == taCenter ? Qt::AlignHCenter : v == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
              w->setAlignment(w->hAlign | w->vAlign);
          }),
      Transparent([this] { return as<LabelWidget>(this)->transparent; },
                  [this](const bool& v) {
                      auto* w = as<LabelWidget>(this);
                      if (v == w->transparent) return;
                      // The flag must change before the palette does. setPalette raises a
                      // PaletteChange, and keepTransparent would undo the opaque colour at once if
                      // it still found the flag set.
                      w->transparent = v;
                      if (v) {
                          w->keepTransparent();
                      } else {
                          QPalette p = w->palette();
                          // keepTransparent has overwritten the brush in the palette, so the
                          // colour is taken from the Color property again.
                          p.setColor(QPalette::Window, ToQColor(Color));
                          w->setPalette(p);
                      }
                  }),
      AutoSize([this] { return as<LabelWidget>(this)->autoSize; },
               [this](const bool& v) {
                   auto* w = as<LabelWidget>(this);
                   w->autoSize = v;
                   w->fit();
               }) {
    setWidget(new LabelWidget);
}

void TLabel::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    // Names not known here go on to the base class. LayoutEnum returns the position of the word in
    // its list, and the result is cast to the enum, so the words of Alignment must stay in the
    // order of TAlignment.
    if (name == "Caption") Caption = LayoutString(name, v);
    else if (name == "Alignment") Alignment = (TAlignment)LayoutEnum(name, v, {"taLeftJustify", "taRightJustify", "taCenter"});
    else if (name == "Transparent") Transparent = LayoutBool(name, v);
    else if (name == "AutoSize") AutoSize = LayoutBool(name, v);
    else if (name == "WordWrap") {
        auto* w = as<LabelWidget>(this);
        w->setWordWrap(LayoutBool(name, v));
        w->fit();
    } else if (name == "Layout") {
        auto* w = as<LabelWidget>(this);
        int l = LayoutEnum(name, v, {"tlTop", "tlCenter", "tlBottom"});
        // The position in the list of words decides: 0 is tlTop, 1 is tlCenter and 2 is tlBottom.
        w->vAlign = l == 1 ? Qt::AlignVCenter : l == 2 ? Qt::AlignBottom : Qt::AlignTop;
        w->setAlignment(w->hAlign | w->vAlign);
    } else TControl::SetLayoutProperty(name, v);
}

// ---- TButton --------------------------------------------------------------------------

TButton::TButton(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(as<ButtonWidget>(this)->text()); },
              [this](const AnsiString& v) { as<ButtonWidget>(this)->setText(ToQt(v)); }),
      ModalResult([this] { return as<ButtonWidget>(this)->modalResult; },
                  [this](const TModalResult& v) { as<ButtonWidget>(this)->modalResult = v; }),
      Default([this] { return as<ButtonWidget>(this)->isDefault(); },
              [this](const bool& v) { as<ButtonWidget>(this)->setDefault(v); }) {
    auto* w = new ButtonWidget;
    setWidget(w, baseNoMouse);
    // The widget is the context object of the connection, so the connection ends when the widget
    // is destroyed.
    QObject::connect(w, &QPushButton::clicked, w, [this] { Click(); });
}

void TButton::Click() {
    // Click can also be called by the program, and a disabled button then does nothing, just as it
    // ignores the mouse.
    if (!widget_->isEnabled()) return;
    fire(OnClick, this);
    // Read after the handler has run, so a handler can still change what the button answers. If it
    // sets the button's ModalResult to mrNone, the form's result is left untouched.
    TModalResult mr = ModalResult;
    if (mr == mrNone) return;
    TForm* form = OwnerForm();
    // Only a form in ShowModal's loop takes the result (and closes).
    if (form && form->Widget() && form->Widget()->isModal()) form->ModalResult = mr;
}

void TButton::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Caption") Caption = LayoutString(name, v);
    else if (name == "ModalResult") ModalResult = LayoutInt(name, v);
    else if (name == "Default") Default = LayoutBool(name, v);
    else if (name == "Cancel") LayoutBool(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TEdit ----------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner),
      Text([this] { return FromQt(as<QLineEdit>(this)->text()); },
           [this](const AnsiString& v) { as<QLineEdit>(this)->setText(ToQt(v)); }),
      MaxLength(
          [this] {
              // 32767 is QLineEdit's own default limit and stands for no limit, which the property
              // shows as 0. Writing 0 or a negative number sets it, and reading turns it back into
              // 0; a limit of 10 passes unchanged both ways.
              int m = as<QLineEdit>(this)->maxLength();
              return m >= 32767 ? 0 : m;
          },
          [this](const int& v) { as<QLineEdit>(this)->setMaxLength(v > 0 ? v : 32767); }) {
    auto* w = new QLineEdit;
    setWidget(w);
    // textChanged comes on a real change only, from the user or the program alike.
    QObject::connect(w, &QLineEdit::textChanged, w, [this] { fire(OnChange, this); });
}

void TEdit::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Text") Text = LayoutString(name, v);
    else if (name == "MaxLength") MaxLength = LayoutInt(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TComboBox ------------------------------------------------------------------------

namespace {
// An editable combo's own line edit, completer and signals; again after each change of
// style, since QComboBox makes a new line edit then.
void setUpComboEditor(QComboBox* w, const std::function<void(QLineEdit*)>& wire) {
    if (!w->isEditable()) return;
    auto* le = new ComboLineEdit;
    // The combo takes ownership of the new editor and deletes the one it had, together with its
    // connections. That is why wire is called for each new editor.
    w->setLineEdit(le);
    if (!w->completer()) w->setCompleter(new QCompleter(w->model(), le));
    // Matching without regard to case is what lets typed letters differ from the line's own, the
    // case that takeCaseOfCompletedLine then settles.
    w->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    w->completer()->setCompletionMode(QCompleter::InlineCompletion);
    wire(le);
}
}  // namespace

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner),
      Text([this] { return FromQt(as<QComboBox>(this)->currentText()); },
           [this](const AnsiString& v) {
               auto* w = as<QComboBox>(this);
               // An editable combo takes any text, in the list or not. The other style can only
               // show a line of its list, so a text without an exact match, capitals included,
               // leaves no line chosen.
               if (QLineEdit* le = w->lineEdit()) le->setText(ToQt(v));
               else w->setCurrentIndex(w->findText(ToQt(v), Qt::MatchExactly));
           }),
      Items(nullptr),
      ItemIndex([this] { return as<QComboBox>(this)->currentIndex(); },
                [this](const int& v) {
                    auto* w = as<QComboBox>(this);
                    // Any index outside the list means no line, so nothing is thrown here.
                    w->setCurrentIndex(v >= 0 && v < w->count() ? v : -1);
                }),
      Style([this] { return as<QComboBox>(this)->isEditable() ? csDropDown : csDropDownList; },
            [this](const TComboBoxStyle& s) {
                auto* w = as<QComboBox>(this);
                // Every style but csDropDownList counts as editable, so csSimple reads back as
                // csDropDown.
                bool editable = s != csDropDownList;
                // Setting the same kind of style again must not build a new editor, which would
                // lose the text in the present one.
                if (editable == w->isEditable()) return;
                w->setEditable(editable);
                setUpComboEditor(w, [this](QLineEdit* le) {
                    // textEdited comes only from the user's typing, never from setText, so a
                    // program write of Text fires no OnChange.
                    QObject::connect(le, &QLineEdit::textEdited, le, [this] { fire(OnChange, this); });
                    installKeyPressFilter(le);
                });
            }) {
    auto* w = new QComboBox;
    w->setEditable(true);
    // By default Return would add the typed text to the list; the lines are to change through
    // Items only.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(8);
    // items_ owns the adapter, and Items is a plain pointer to the same object for the program's
    // use.
    items_.reset(new ComboStrings(w));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    setUpComboEditor(w, [this](QLineEdit* le) {
        QObject::connect(le, &QLineEdit::textEdited, le, [this] { fire(OnChange, this); });
        installKeyPressFilter(le);
    });
    // The user's choice of a line; QComboBox's text and index signals also come from
    // program writes, so they are not used.
    QObject::connect(w, &QComboBox::activated, w, [this, w] {
        // In the list-only style there is no line edit, the cast gives null, and each activated
        // signal counts as a choice.
        auto* le = dynamic_cast<ComboLineEdit*>(w->lineEdit());
        if (le && le->inReturn) return;
        fire(OnChange, this);
    });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    // Items.Strings may come after Text in a layout without harm, because ComboStrings puts the
    // text back after each line it adds. ItemIndex is different: lines that are not there yet make
    // it -1, so it has to follow them.
    if (name == "Text") Text = LayoutString(name, v);
    else if (name == "Items.Strings") fillStrings(Items, LayoutStrings(name, v));
    else if (name == "ItemIndex") ItemIndex = LayoutInt(name, v);
    else if (name == "Style") Style = (TComboBoxStyle)LayoutEnum(name, v, {"csDropDown", "csDropDownList", "csSimple"});
    else if (name == "ItemHeight" || name == "DropDownCount") LayoutInt(name, v);
    else if (name == "Sorted") LayoutBool(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TListBox -------------------------------------------------------------------------

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner),
      Items(nullptr),
      ItemIndex([this] { return as<ListWidget>(this)->selectedRow(); },
                [this](const int& v) { as<ListWidget>(this)->selectRow(v); }),
      ItemHeight([this] { return as<ListWidget>(this)->heights->itemHeight; },
                 [this](const int& v) { as<ListWidget>(this)->setItemHeight(v); }) {
    auto* w = new ListWidget;
    items_.reset(new ListStrings(w, false));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    // The mouse events of an item view arrive at its viewport and not at the view itself, so the
    // filter goes there.
    installMouseFilter(w->viewport(), baseDblClick);
    w->userSelect = [this] { fire(OnClick, this); };
}

// The callback captures this control, so it is cut before the base classes are taken down; a later
// event in the widget then finds it empty and does nothing.
TListBox::~TListBox() { as<ListWidget>(this)->userSelect = nullptr; }

void TListBox::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Items.Strings") fillStrings(Items, LayoutStrings(name, v));
    else if (name == "ItemIndex") ItemIndex = LayoutInt(name, v);
    else if (name == "ItemHeight") ItemHeight = LayoutInt(name, v);
    else if (name == "BorderStyle") {
        int b = LayoutEnum(name, v, {"bsNone", "bsSingle"});
        as<ListWidget>(this)->setFrameShape(b == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    } else TWinControl::SetLayoutProperty(name, v);
}

// ---- TCheckListBox --------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* owner)
    : TWinControl(owner),
      Items(nullptr),
      ItemIndex([this] { return as<CheckListWidget>(this)->selectedRow(); },
                [this](const int& v) { as<CheckListWidget>(this)->selectRow(v); }),
      ItemHeight([this] { return as<CheckListWidget>(this)->heights->itemHeight; },
                 [this](const int& v) { as<CheckListWidget>(this)->setItemHeight(v); }),
      Checked(
          [this](int i) {
              auto* w = as<CheckListWidget>(this);
              // item() gives null for an index outside the list, so the test has to come before
              // the access.
              if (i < 0 || i >= w->count()) throw listIndexError(i);
              return w->item(i)->checkState() == Qt::Checked;
          },
          [this](int i, const bool& v) {
              auto* w = as<CheckListWidget>(this);
              if (i < 0 || i >= w->count()) throw listIndexError(i);
              // Writes straight to the item and bypasses userToggle, so the change fires no
              // OnClickCheck.
              w->item(i)->setCheckState(v ? Qt::Checked : Qt::Unchecked);
          }) {
    auto* w = new CheckListWidget;
    items_.reset(new ListStrings(w, true));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    installMouseFilter(w->viewport(), baseDblClick);
    w->checks->userToggle = [this](int row) {
        auto* lw = as<CheckListWidget>(this);
        // The row comes from the view's event, and item(row) would be null if it were no longer in
        // the list.
        if (row < 0 || row >= lw->count()) return;
        // The class library makes the toggled item current before OnClickCheck runs.
        lw->selectRow(row);
        QListWidgetItem* it = lw->item(row);
        // The mark changes before the event fires, so a handler reading Checked for ItemIndex gets
        // the new state.
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        fire(OnClickCheck, this);
    };
}

// The callback holds this control, so it is removed while the control is still whole.
TCheckListBox::~TCheckListBox() { as<CheckListWidget>(this)->checks->userToggle = nullptr; }

void TCheckListBox::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    auto* w = as<CheckListWidget>(this);
    if (name == "Items.Strings") fillStrings(Items, LayoutStrings(name, v));
    else if (name == "ItemIndex") ItemIndex = LayoutInt(name, v);
    else if (name == "ItemHeight") ItemHeight = LayoutInt(name, v);
    else if (name == "BorderStyle") {
        int b = LayoutEnum(name, v, {"bsNone", "bsSingle"});
        w->setFrameShape(b == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    } else TWinControl::SetLayoutProperty(name, v);
}

// ---- TRadioButton ---------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(as<QRadioButton>(this)->text()); },
              [this](const AnsiString& v) { as<QRadioButton>(this)->setText(ToQt(v)); }),
      Checked([this] { return as<QRadioButton>(this)->isChecked(); },
              [this](const bool& v) {
                  auto* w = as<QRadioButton>(this);
                  // Writing the present value changes nothing and so fires nothing.
                  if (v == w->isChecked()) return;
                  if (v) {
                      w->setChecked(true);  // toggled(true) clears the siblings, fires OnClick
                  } else {
                      // An exclusive group refuses to untick its chosen button.
                      w->setAutoExclusive(false);
                      // The exclusive mode is off just for this one call, and the group may be
                      // left with no button chosen. The toggled(false) that results is ignored
                      // below, so unticking by the program fires no OnClick.
                      w->setChecked(false);
                      w->setAutoExclusive(true);
                  }
              }) {
    auto* w = new RadioWidget;
    w->setAutoExclusive(true);
    setWidget(w, baseNoMouse);
    // setChecked(true) emits toggled but not clicked; toggled covers the user's click too.
    QObject::connect(w, &QRadioButton::toggled, w, [this](bool on) {
        // Choosing a button also unticks its sibling, which reports toggled(false). Only the newly
        // ticked one passes, so one choice gives one OnClick.
        if (on) fire(OnClick, this);
    });
}

void TRadioButton::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Caption") Caption = LayoutString(name, v);
    else if (name == "Checked") Checked = LayoutBool(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TGroupBox ------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(as<QGroupBox>(this)->title()); },
              [this](const AnsiString& v) { as<QGroupBox>(this)->setTitle(ToQt(v)); }) {
    // Children go straight into the QGroupBox (no layout): their Left/Top are relative
    // to the box's corner.
    setWidget(new QGroupBox);
}

void TGroupBox::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Caption") Caption = LayoutString(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TImage ---------------------------------------------------------------------------

TImage::TImage(TComponent* owner)
    : TControl(owner),
      Transparent([this] { return as<ImageWidget>(this)->transparent; },
                  [this](const bool& v) {
                      auto* w = as<ImageWidget>(this);
                      w->transparent = v;
                      w->refresh();
                  }),
      Stretch([this] { return as<ImageWidget>(this)->stretch; },
              [this](const bool& v) {
                  auto* w = as<ImageWidget>(this);
                  w->stretch = v;
                  w->refresh();
              }),
      Center([this] { return as<ImageWidget>(this)->center; },
             [this](const bool& v) {
                 auto* w = as<ImageWidget>(this);
                 w->center = v;
                 w->refresh();
             }) {
    setWidget(new ImageWidget);
}

void TImage::LoadPicture(const AnsiString& resourceName) {
    // The file is loaded into a local pixmap first, so when it fails and throws, the picture shown
    // before stays in place.
    QPixmap pm;
    if (!pm.load(QStringLiteral(":/forms/") + ToQt(resourceName)))
        throw Exception("Cannot load the picture " + resourceName);
    auto* w = as<ImageWidget>(this);
    w->picture = pm;
    w->refresh();
}

void TImage::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Picture") LoadPicture(LayoutString(name, v));
    else if (name == "Transparent") Transparent = LayoutBool(name, v);
    else if (name == "Stretch") Stretch = LayoutBool(name, v);
    else if (name == "Center") Center = LayoutBool(name, v);
    else if (name == "AutoSize" || name == "Proportional") LayoutBool(name, v);
    else TControl::SetLayoutProperty(name, v);
}

// ---- TStringGrid ----------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* owner)
    : TWinControl(owner),
      ColCount([this] { return as<GridWidget>(this)->columnCount(); },
               [this](const int& v) {
                   auto* g = as<GridWidget>(this);
                   // Read before the count changes, because Qt drops the selection of cells that
                   // disappear.
                   int top = g->selectionRect().Top;
                   g->setColumnCount(std::max(v, 0));
                   g->applySizes();
                   g->keepSelection(top);
               }),
      RowCount([this] { return as<GridWidget>(this)->rowCount(); },
               [this](const int& v) {
                   auto* g = as<GridWidget>(this);
                   // The order matters: remember the row, change the count, size the sections,
                   // then repair the selection. With row 9 selected and the count going from 10 to
                   // 6, a selection lost with its row is made again at row 5, the nearest one
                   // left.
                   int top = g->selectionRect().Top;
                   // A negative count is taken as zero.
                   g->setRowCount(std::max(v, 0));
                   g->applySizes();
                   g->keepSelection(top);
               }),
      FixedCols([this] { return as<GridWidget>(this)->fixedCols; },
                [this](const int& v) { as<GridWidget>(this)->fixedCols = v; }),
      FixedRows([this] { return as<GridWidget>(this)->fixedRows; },
                [this](const int& v) { as<GridWidget>(this)->fixedRows = v; }),
      DefaultRowHeight([this] { return as<GridWidget>(this)->defaultRowHeight; },
                       [this](const int& v) {
                           auto* g = as<GridWidget>(this);
                           g->defaultRowHeight = v;
                           g->applySizes();
                       }),
      ColWidths(
          [this](int c) {
              auto* g = as<GridWidget>(this);
              // A column outside the grid reads as the default width, while a write to such a
              // column is ignored.
              return c >= 0 && c < (int)g->colWidths.size() ? g->colWidths[c] : g->defaultColWidth;
          },
          [this](int c, const int& v) {
              auto* g = as<GridWidget>(this);
              if (c < 0 || c >= g->columnCount()) return;
              g->colWidths[c] = v;
              g->applySizes();
          }),
      Selection([this] { return as<GridWidget>(this)->selectionRect(); },
                [this](const TGridRect& r) { as<GridWidget>(this)->selectCells(r.Left, r.Top, r.Right, r.Bottom); }),
      Row([this] { return as<GridWidget>(this)->currentRow(); },
          [this](const int& r) {
              auto* g = as<GridWidget>(this);
              // Keeps the current column and moves to the new row, replacing a larger selection
              // with that one cell, or with the full row when goRowSelect is on.
              int c = std::max(g->currentColumn(), 0);
              g->selectCells(c, r, c, r);
          }),
      TopRow([this] { return as<GridWidget>(this)->verticalScrollBar()->value(); },
             [this](const int& r) {
                 auto* g = as<GridWidget>(this);
                 // The view may not yet have updated its scroll bar after a change of rows or
                 // sizes, and setValue cuts a position at the bar's present maximum.
                 g->syncGeometry();
                 g->verticalScrollBar()->setValue(r);
             }) {
    auto* g = new GridWidget;
    setWidget(g, baseNoMouse);
    installMouseFilter(g->viewport(), baseClick | baseDblClick);
}

AnsiString TStringGrid::GetCell(int col, int row) const {
    auto* g = as<GridWidget>(this);
    // Reading outside the grid gives an empty text and no exception. The class library names the
    // column first and Qt the row, so the arguments change places in the call to item().
    if (col < 0 || row < 0 || col >= g->columnCount() || row >= g->rowCount()) return AnsiString();
    // Items exist only for cells that have been written, so null simply means an empty cell.
    QTableWidgetItem* it = g->item(row, col);
    return it ? FromQt(it->text()) : AnsiString();
}

void TStringGrid::SetCell(int col, int row, const AnsiString& v) {
    auto* g = as<GridWidget>(this);
    if (col < 0 || row < 0 || col >= g->columnCount() || row >= g->rowCount()) return;
    // An item already there is reused and only its text changes; a new one is made at the first
    // write.
    if (QTableWidgetItem* it = g->item(row, col)) {
        it->setText(ToQt(v));
        return;
    }
    auto* it = new QTableWidgetItem(ToQt(v));
    // Leaves out the editable flag. From setItem on, the table owns the item.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    g->setItem(row, col, it);
}

TStringGrid::Column::Cell::operator AnsiString() const { return g_->GetCell(c_, r_); }

TStringGrid::Column::Cell& TStringGrid::Column::Cell::operator=(const AnsiString& v) {
    g_->SetCell(c_, r_, v);
    return *this;
}

void TStringGrid::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    auto* g = as<GridWidget>(this);
    if (name == "ColCount") ColCount = LayoutInt(name, v);
    else if (name == "RowCount") RowCount = LayoutInt(name, v);
    else if (name == "FixedCols") FixedCols = LayoutInt(name, v);
    else if (name == "FixedRows") FixedRows = LayoutInt(name, v);
    else if (name == "DefaultRowHeight") DefaultRowHeight = LayoutInt(name, v);
    else if (name == "DefaultColWidth") {
        g->defaultColWidth = LayoutInt(name, v);
        // Overwrites the width of every column, so a layout has to give ColWidths after
        // DefaultColWidth for its own widths to last.
        g->colWidths.assign(g->columnCount(), g->defaultColWidth);
        g->applySizes();
    } else if (name == "ColWidths") {
        std::vector<AnsiString> widths = LayoutStrings(name, v);
        // Widths are matched to columns by position. Entries beyond the last column are ignored by
        // the setter, so ColCount has to be set before them.
        for (size_t c = 0; c < widths.size(); c++) {
            int w;
            try {
                w = StrToInt(widths[c]);
            } catch (EConvertError&) {
                // The conversion error is turned into one that names the property; columns before
                // the bad entry keep the widths already set.
                throw Exception("Bad value for property " + name);
            }
            ColWidths[(int)c] = w;
        }
    } else if (name == "Options") {
        // has() tests these bits by TGridOption value, so the order of the names must agree with
        // that enum.
        g->options = LayoutSet(name, v,
                               {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                                "goDrawFocusSelected", "goRowSelect", "goEditing", "goTabs", "goThumbTracking"});
        // The selection is read before the mode and behaviour change and is set again afterwards,
        // so it follows the new rules; goRowSelect, for example, widens it to the full row.
        TGridRect sel = g->selectionRect();
        g->applyOptions();
        g->selectCells(sel.Left, sel.Top, sel.Right, sel.Bottom);
    } else if (name == "ScrollBars") {
        int s = LayoutEnum(name, v, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
        g->setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    } else if (name == "BorderStyle") {
        int b = LayoutEnum(name, v, {"bsNone", "bsSingle"});
        g->setFrameShape(b == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    } else TWinControl::SetLayoutProperty(name, v);
}

// ---- TDateTimePicker ------------------------------------------------------------------

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner),
      Date([this] {
               auto* w = as<PickerWidget>(this);
               // The date also carries the stored time, so Date and DateTime read the same.
               return DaysOf(w->date()) + w->timeOfDay;
           },
           [this](const TDateTime& v) {
               auto* w = as<PickerWidget>(this);
               w->programWrite = true;
               // Only the day goes to the widget, and timeOfDay keeps its value, so writing Date
               // alone does not reset the time.
               w->setDate(ToQDate(v));
               // Taken from the widget and not from v, because Qt may refuse or limit a date
               // outside its range.
               w->lastDate = w->date();
               w->programWrite = false;
           }),
      Time([this] { return as<PickerWidget>(this)->timeOfDay; },
           [this](const TDateTime& v) { as<PickerWidget>(this)->timeOfDay = TimeOfDay(v); }),
      DateTime([this] { return (TDateTime)Date; },
               [this](const TDateTime& v) {
                   // Each setter takes its own part of v: for 100.75 Date sets day 100 and Time
                   // sets 0.75.
                   Date = v;
                   Time = v;
               }) {
    auto* w = new PickerWidget;
    w->setCalendarPopup(true);
    // ShortDateFormat and DateSeparator are read once, here; a later change of either does not
    // reach a picker that already exists.
    w->setDisplayFormat(QtDateFormat(ShortDateFormat));
    setWidget(w, baseNoMouse);
    installKeyPressFilter(w->editor());
    // Set before the signal is connected, so creating a picker fires no OnChange, and lastDate has
    // a value from the start.
    DateTime = Now();
    // The user's changes only, each new date once (Return re-emits the same date).
    QObject::connect(w, &QDateTimeEdit::dateChanged, w, [this, w](const QDate& d) {
        if (w->programWrite || d == w->lastDate) return;
        // Recorded before the event fires, so a repeated signal for the same date, even from
        // within the handler, is dropped.
        w->lastDate = d;
        fire(OnChange, this);
    });
}

void TDateTimePicker::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    if (name == "Date") Date = LayoutNumber(name, v);
    else if (name == "Time") Time = LayoutNumber(name, v);
    else if (name == "DateTime") DateTime = LayoutNumber(name, v);
    else if (name == "Kind") LayoutEnum(name, v, {"dtkDate", "dtkTime"});
    else if (name == "DateFormat") LayoutEnum(name, v, {"dfShort", "dfLong"});
    else TWinControl::SetLayoutProperty(name, v);
}

// ---- TCSpinEdit -----------------------------------------------------------------------

TCSpinEdit::TCSpinEdit(TComponent* owner)
    : TWinControl(owner),
      Value(
          [this] {
              auto* w = as<SpinWidget>(this);
              try {
                  return StrToInt(FromQt(w->editor()->text()));
              } catch (EConvertError&) {
                  // The class library's field reads as its minimum and shows "0" then.
                  w->editor()->setText(QStringLiteral("0"));
                  return w->minValue;
              }
          },
          [this](const int& v) {
              auto* w = as<SpinWidget>(this);
              // The bounds apply at the moment of writing. A later change of MinValue or MaxValue
              // leaves the shown number alone, and a write of Text is not limited at all.
              w->editor()->setText(ToQt(IntToStr(w->bounded(v))));
          }),
      MinValue([this] { return as<SpinWidget>(this)->minValue; }, [this](const int& v) { as<SpinWidget>(this)->minValue = v; }),
      MaxValue([this] { return as<SpinWidget>(this)->maxValue; }, [this](const int& v) { as<SpinWidget>(this)->maxValue = v; }),
      Text([this] { return FromQt(as<SpinWidget>(this)->editor()->text()); },
           [this](const AnsiString& v) { as<SpinWidget>(this)->editor()->setText(ToQt(v)); }) {
    auto* w = new SpinWidget;
    w->editor()->setText(QStringLiteral("0"));
    setWidget(w, baseNoMouse);
    installKeyPressFilter(w->editor());
    QObject::connect(w->editor(), &QLineEdit::textEdited, w, [this] { fire(OnChange, this); });
    w->userStep = [this](int steps) {
        // Steps start from what Value reads, so unreadable text counts as the minimum: with a
        // MinValue of 1 one step up gives 2. The setter applies the bounds, so at a MaxValue of 10
        // a step up writes 10 again. OnChange is fired by hand because setText does not emit
        // textEdited.
        int v = Value;
        Value = v + steps;
        fire(OnChange, this);
    };
}

void TCSpinEdit::SetLayoutProperty(const AnsiString& name, const LayoutValue& v) {
    // Value is limited by the bounds known at that moment. While both are still 0 a Value of 50 is
    // kept as it is, and bounds that follow do not cut it.
    if (name == "Value") Value = LayoutInt(name, v);
    else if (name == "MinValue") MinValue = LayoutInt(name, v);
    else if (name == "MaxValue") MaxValue = LayoutInt(name, v);
    else if (name == "Text") Text = LayoutString(name, v);
    else if (name == "Increment") LayoutInt(name, v);
    else TWinControl::SetLayoutProperty(name, v);
}
