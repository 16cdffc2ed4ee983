/*
 * Implements the combo box, list box and check list box over Qt widgets. The widgets hold the
 * lines, the choice and the tick marks; the TStrings adapters and the property lambdas read and
 * write them directly, so there is no second copy to keep in step. Events are fired from paths
 * that user input alone takes: edited text, an activated line, or the userSelect and userToggle
 * callbacks. Program writes go round those paths and stay silent. Each class also has a static
 * layout table, through which the loader sets its properties.
 */
#include "ListControls.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "QtText.h"

namespace {

Exception listIndexError(int i) {
    return Exception("List index out of bounds (" + IntToStr(i) + ")");
}

// The combo's line edit: a Return makes QComboBox emit activated for a text that
// matches a line; that is no choice of the user's and must not fire OnChange.
class ComboLineEdit : public QLineEdit {
public:
    // True just while the base class handles a Return or Enter key; the activated handler in
    // TComboBox reads it. This works because Qt delivers the signal directly, inside that call.
    bool inReturn = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool ret = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (ret) inReturn = true;
        QLineEdit::keyPressEvent(e);
        if (ret) inReturn = false;
        // Has to follow the base handler, which is what puts the completed text into the edit.
        takeCaseOfCompletedLine();
    }
    // The inline completion keeps the typed letters; the class library shows the line
    // with the list's own capitals, the completed part selected.
    void takeCaseOfCompletedLine() {
        auto* combo = qobject_cast<QComboBox*>(parentWidget());
        // An inline completion leaves a selection that reaches the end of the text; any other
        // selection is the user's own and is left alone.
        if (!combo || !hasSelectedText() ||
            selectionStart() + selectedText().size() != text().size())
            return;
        // MatchFixedString compares the whole text but ignores case, so this finds the line that
        // was completed whatever capitals were typed.
        int i = combo->findText(text(), Qt::MatchFixedString);
        if (i < 0 || combo->itemText(i) == text()) return;
        int typed = selectionStart();
        setText(combo->itemText(i));
        // The negative length selects backwards and leaves the cursor behind the typed letters, so
        // typing goes on there. With "ne" completed to "New York", typed is 2 and the call is
        // setSelection(8, -6), which selects "w York". The setText before it does not emit
        // textEdited, so no extra OnChange follows.
        setSelection(text().size(), typed - text().size());
    }
};

// Uniform item height (ItemHeight) for the list controls.
class HeightDelegate : public QStyledItemDelegate {
public:
    // Zero or less keeps the height the style works out.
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
    // The delegate that setItemHeight() writes to; it must be the one installed in the view. The
    // widget is its parent and deletes it.
    HeightDelegate* heights;
    std::function<void()> userSelect;  // the user picked a line (mouse or keys)

    ListWidget() : heights(new HeightDelegate(this)) {
        setItemDelegate(heights);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Sorting would move lines, and the row numbers the program uses must stay those of
        // insertion.
        setSortingEnabled(false);
        setUniformItemSizes(true);
    }
    void setItemHeight(int h) {
        heights->itemHeight = h;
        // The view does not notice a changed delegate field, so it is told to lay out its items
        // again.
        doItemsLayout();
    }
    // Qt keeps the current row and the selection apart, and a row can be current without being
    // selected. Only a selected one counts; otherwise the result is -1.
    int selectedRow() const {
        int r = currentRow();
        return r >= 0 && item(r)->isSelected() ? r : -1;
    }
    // A row outside the list, such as -1, means no choice, and both the selection and the current
    // row are then cleared. userSelect is not called from here, so setting ItemIndex fires no
    // OnClick.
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
        // The base class selects the line first, so ItemIndex is already the new one when
        // userSelect runs. A click on the empty area below the lines reports nothing, while a
        // click on the line already selected does.
        QListWidget::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid() &&
            userSelect)
            userSelect();
    }
    void keyPressEvent(QKeyEvent* e) override {
        int before = selectedRow();
        QListWidget::keyPressEvent(e);
        // Unlike a click, a key counts only if it moved the selection; Down on the last line is
        // silent.
        if (selectedRow() != before && userSelect) userSelect();
    }
};

// A check-list item is only its tick box, drawn at the item's top-left corner; a click
// anywhere on the item or the space bar toggles it. The user's toggles come through
// here alone, so a program write of a mark never reaches OnClickCheck.
class CheckDelegate : public HeightDelegate {
public:
    // Gets the row to toggle. The delegate itself does not change the mark; the callback set by
    // TCheckListBox does.
    std::function<void(int)> userToggle;
    using HeightDelegate::HeightDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyleOptionButton box;
        box.rect = QRect(o.rect.left(), o.rect.top(), 13, 13);
        box.state = QStyle::State_Enabled;
        box.state |= i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                       : QStyle::State_Off;
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, o.widget);
    }
    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem& o,
                     const QModelIndex& i) override {
        switch (e->type()) {
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(e);
                // Releasing the button outside the item cancels the toggle.
                if (me->button() != Qt::LeftButton || !o.rect.contains(me->position().toPoint()))
                    return false;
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
            default: return false;
        }
    }
};

class CheckListWidget : public ListWidget {
public:
    CheckDelegate* checks;
    CheckListWidget() : checks(new CheckDelegate(this)) {
        // The base constructor has installed a plain HeightDelegate. Both the view and heights
        // must change to this one, or ItemHeight would be written to a delegate the view no longer
        // asks.
        heights = checks;
        setItemDelegate(checks);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
};

// ---- string lists over the widgets ------------------------------------------------

class ListStrings : public TStrings {
public:
    // An adapter without storage of its own: it keeps a pointer to the widget and must not be used
    // after the widget is gone.
    explicit ListStrings(ListWidget* w, bool checkable) : w_(w), checkable_(checkable) {}
    int Add(const AnsiString& s) override {
        auto* it = new QListWidgetItem(ToQt(s));
        if (checkable_) {
            it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setCheckState(Qt::Unchecked);
        }
        w_->addItem(it);
        // The new line is the last one, since the item is appended and sorting is off.
        return w_->count() - 1;
    }
    void Clear() override { w_->clear(); }
    void Delete(int i) override {
        check(i);
        // takeItem removes the item from the list and hands its ownership to the caller, so it has
        // to be deleted here.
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
    // Must come before each item(i), which returns null for a row outside the list.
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
            bool wasEmpty = w_->count() == 0;
            w_->addItem(ToQt(s));
            // Qt has just made the first line current. Later additions leave the current index
            // alone, so a choice already made survives them.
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
        // Qt answers a bad index with an empty text, which would pass for an empty line.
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
        QLineEdit* le = w_->lineEdit();
        // A csDropDownList combo has no edit text to keep; there the shown text simply follows the
        // current line.
        if (!le) {
            change();
            return;
        }
        QString text = le->text();
        change();
        // Written back only if it changed, since setText would move the cursor and drop the
        // selection. It does not emit textEdited, so OnChange stays quiet.
        if (le->text() != text) le->setText(text);
    }
    QComboBox* w_;
};

void fillStrings(TStrings* s, const std::vector<AnsiString>& lines) {
    s->Clear();
    for (const AnsiString& l : lines) s->Add(l);
}

}  // namespace

// ---- TComboBox ---------------------------------------------------------------------------

namespace {

// An editable combo's own line edit, completer and signals; again after each change of
// style, since QComboBox makes a new line edit then.
void setUpComboEditor(QComboBox* w, const std::function<void(QLineEdit*)>& wire) {
    // A combo that is not editable has no line edit to replace, and its choices are reported by
    // activated alone.
    if (!w->isEditable()) return;
    auto* le = new ComboLineEdit;
    // setLineEdit deletes the previous editor and takes over this one. Connections and filters on
    // the old editor are lost with it, which is why wire() runs for each new one.
    w->setLineEdit(le);
    if (!w->completer()) w->setCompleter(new QCompleter(w->model(), le));
    w->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    w->completer()->setCompletionMode(QCompleter::InlineCompletion);
    wire(le);
}
}  // namespace

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner),
      Text([this] { return FromQt(WidgetOf<QComboBox>(this)->currentText()); },
           [this](const AnsiString& v) {
               auto* w = WidgetOf<QComboBox>(this);
               // An editable box accepts any text. Otherwise the text must match a line exactly,
               // capitals included; with no match findText returns -1 and the choice is cleared.
               if (QLineEdit* le = w->lineEdit())
                   le->setText(ToQt(v));
               else
                   w->setCurrentIndex(w->findText(ToQt(v), Qt::MatchExactly));
           }),
      Items(nullptr),
      // In an editable box the typed text decides: the line it spells (ignoring case, as
      // the completion does), else none; Qt moves its index only on a choice in the list.
      ItemIndex([this] {
                    auto* w = WidgetOf<QComboBox>(this);
                    int i = w->currentIndex();
                    // Qt's index is trusted only while its line still matches the edit text. With
                    // the lines Red and Blue, index 0 and "blue" typed, the texts differ and the
                    // search gives 1.
                    if (!w->isEditable() || (i >= 0 && w->itemText(i) == w->currentText()))
                        return i;
                    return w->findText(w->currentText(), Qt::MatchFixedString);
                },
                [this](const int& v) {
                    auto* w = WidgetOf<QComboBox>(this);
                    // Any index outside the list clears the choice instead of raising an error,
                    // unlike access to Items.
                    w->setCurrentIndex(v >= 0 && v < w->count() ? v : -1);
                }),
      Style(
          [this] { return WidgetOf<QComboBox>(this)->isEditable() ? csDropDown : csDropDownList; },
          [this](const TComboBoxStyle& s) {
              auto* w = WidgetOf<QComboBox>(this);
              bool editable = s != csDropDownList;
              // csDropDown and csSimple are both editable here, so switching between them keeps
              // the editor and its text, and Style reads back as csDropDown.
              if (editable == w->isEditable()) return;
              w->setEditable(editable);
              // setEditable(true) creates a plain QLineEdit, which is replaced at once by a
              // ComboLineEdit with the same wiring as in the constructor.
              setUpComboEditor(w, [this](QLineEdit* le) {
                  QObject::connect(le, &QLineEdit::textEdited, le,
                                   [this] { FireEvent(OnChange, this); });
                  installKeyPressFilter(le);
              });
          }) {
    auto* w = new QComboBox;
    w->setEditable(true);
    // By default QComboBox would add a typed text to the list on Return.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(8);
    // The adapter needs the widget, so Items starts as null and is set here; items_ owns the
    // object and Items just points to it.
    items_.reset(new ComboStrings(w));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    setUpComboEditor(w, [this](QLineEdit* le) {
        // textEdited comes from the user's typing, not from setText, so assigning Text in the
        // program fires no OnChange.
        QObject::connect(le, &QLineEdit::textEdited, le, [this] { FireEvent(OnChange, this); });
        installKeyPressFilter(le);
    });
    // The user's choice of a line; QComboBox's text and index signals also come from
    // program writes, so they are not used.
    QObject::connect(w, &QComboBox::activated, w, [this, w] {
        // The cast gives null for a combo without an editor, and every choice made there is
        // reported.
        auto* le = dynamic_cast<ComboLineEdit*>(w->lineEdit());
        if (le && le->inReturn) return;
        FireEvent(OnChange, this);
    });
}

TComboBox::~TComboBox() = default;

const LayoutClass& TComboBox::Layout() {
    typedef TComboBox C;
    // Built on the first call and kept for the life of the program. The loader applies properties
    // in file order, so an ItemIndex placed before Items.Strings meets an empty list and selects
    // nothing.
    static const LayoutClass table =
        LayoutTable<C>("TComboBox", TWinControl::Layout())
            .Value("Text", &C::Text)
            .Set("Items.Strings",
                 [](C& c, const LayoutEntry& e) { fillStrings(c.Items, LayoutStrings(e)); })
            .Value("ItemIndex", &C::ItemIndex)
            .Set("Style",
                 [](C& c, const LayoutEntry& e) {
                     // The cast relies on these names standing in the order of the enum's values.
                     c.Style = (TComboBoxStyle)LayoutEnum(
                         e, {"csDropDown", "csDropDownList", "csSimple"});
                 })
            .Ignore("ItemHeight", LayoutInt)
            .Ignore("DropDownCount", LayoutInt)
            .Ignore("Sorted", LayoutBool)
            .Event("OnChange", &C::OnChange);
    return table;
}

// ---- TListBox ----------------------------------------------------------------------------

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner),
      Items(nullptr),
      ItemIndex([this] { return WidgetOf<ListWidget>(this)->selectedRow(); },
                [this](const int& v) { WidgetOf<ListWidget>(this)->selectRow(v); }),
      ItemHeight([this] { return WidgetOf<ListWidget>(this)->heights->itemHeight; },
                 [this](const int& v) { WidgetOf<ListWidget>(this)->setItemHeight(v); }) {
    auto* w = new ListWidget;
    // The false gives plain lines without a tick state; TCheckListBox passes true to the same
    // adapter.
    items_.reset(new ListStrings(w, false));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    // Item views receive their mouse events on the viewport, so a filter on the widget itself
    // would miss them.
    installMouseFilter(w->viewport(), baseDblClick);
    w->userSelect = [this] { FireEvent(OnClick, this); };
}

// The callback holds this. It is cleared while the widget can still be reached, so that no late
// selection calls into an object being destroyed.
TListBox::~TListBox() { WidgetOf<ListWidget>(this)->userSelect = nullptr; }

const LayoutClass& TListBox::Layout() {
    typedef TListBox C;
    static const LayoutClass table =
        LayoutTable<C>("TListBox", TWinControl::Layout())
            .Set("Items.Strings",
                 [](C& c, const LayoutEntry& e) { fillStrings(c.Items, LayoutStrings(e)); })
            .Value("ItemIndex", &C::ItemIndex)
            .Value("ItemHeight", &C::ItemHeight)
            .Set("BorderStyle", [](C& c, const LayoutEntry& e) {
                // The index follows the list given here: 0 is bsNone, 1 is bsSingle.
                int b = LayoutEnum(e, {"bsNone", "bsSingle"});
                WidgetOf<ListWidget>(&c)->setFrameShape(b == 0 ? QFrame::NoFrame
                                                               : QFrame::StyledPanel);
            });
    return table;
}

// ---- TCheckListBox -----------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* owner)
    : TWinControl(owner),
      Items(nullptr),
      ItemIndex([this] { return WidgetOf<CheckListWidget>(this)->selectedRow(); },
                [this](const int& v) { WidgetOf<CheckListWidget>(this)->selectRow(v); }),
      ItemHeight([this] { return WidgetOf<CheckListWidget>(this)->heights->itemHeight; },
                 [this](const int& v) { WidgetOf<CheckListWidget>(this)->setItemHeight(v); }),
      Checked(
          [this](int i) {
              auto* w = WidgetOf<CheckListWidget>(this);
              // Checked before item(i) is dereferenced, as that would be null for a bad index.
              if (i < 0 || i >= w->count()) throw listIndexError(i);
              return w->item(i)->checkState() == Qt::Checked;
          },
          [this](int i, const bool& v) {
              auto* w = WidgetOf<CheckListWidget>(this);
              if (i < 0 || i >= w->count()) throw listIndexError(i);
              w->item(i)->setCheckState(v ? Qt::Checked : Qt::Unchecked);
          }) {
    auto* w = new CheckListWidget;
    items_.reset(new ListStrings(w, true));
    Items = items_.get();
    setWidget(w, baseNoMouse);
    installMouseFilter(w->viewport(), baseDblClick);
    // Called by CheckDelegate for a click or the space bar. The mark is stored in the list item,
    // so Checked and the painting read the same state.
    w->checks->userToggle = [this](int row) {
        auto* lw = WidgetOf<CheckListWidget>(this);
        if (row < 0 || row >= lw->count()) return;
        // The class library makes the toggled item current before OnClickCheck runs.
        lw->selectRow(row);
        QListWidgetItem* it = lw->item(row);
        // Flipped before the event, so the OnClickCheck handler already reads the new mark through
        // Checked, and the toggled row through ItemIndex.
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        FireEvent(OnClickCheck, this);
    };
}

// Cleared for the same reason as userSelect in TListBox: the callback holds this.
TCheckListBox::~TCheckListBox() { WidgetOf<CheckListWidget>(this)->checks->userToggle = nullptr; }

const LayoutClass& TCheckListBox::Layout() {
    typedef TCheckListBox C;
    // The tick marks have no entry here, so each line a layout lists starts unticked and the
    // program sets its marks through Checked.
    static const LayoutClass table =
        LayoutTable<C>("TCheckListBox", TWinControl::Layout())
            .Set("Items.Strings",
                 [](C& c, const LayoutEntry& e) { fillStrings(c.Items, LayoutStrings(e)); })
            .Value("ItemIndex", &C::ItemIndex)
            .Value("ItemHeight", &C::ItemHeight)
            .Set("BorderStyle",
                 [](C& c, const LayoutEntry& e) {
                     int b = LayoutEnum(e, {"bsNone", "bsSingle"});
                     WidgetOf<CheckListWidget>(&c)->setFrameShape(b == 0 ? QFrame::NoFrame
                                                                         : QFrame::StyledPanel);
                 })
            .Event("OnClickCheck", &C::OnClickCheck);
    return table;
}

namespace {

// Every class of the unit is known to the loader from the start.
const bool known = (TComboBox::Layout(), TListBox::Layout(), TCheckListBox::Layout(), true);

}  // namespace
