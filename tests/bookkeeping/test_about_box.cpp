// The About box opened from the account window's icon: its picture, texts and button, its
// place, and the account window behind it, which takes no input while the box is open.
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JPEGImage.h"
#include "Program.h"

namespace {

AnsiString Text(const Property<AnsiString>& p) { return p; }

// A left click through the widget's window, as the platform delivers it (modality applies).
void ClickThroughWindow(QWidget* w, QPoint at) {
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), at));
}
void ClickThroughWindow(TControl* c) {
    ClickThroughWindow(c->Widget(), c->Widget()->rect().center());
}

// What the account window shows and holds, compared whole before and after the box.
struct AccountView {
    std::vector<std::string> rows;
    std::string page, reste, reel, theorique, montant, libelle;
    int selectedRow;
    bool visible, enabled, ajoutEnabled, pickerVisible;
    size_t transactions;
    bool operator==(const AccountView& o) const {
        return rows == o.rows && page == o.page && reste == o.reste && reel == o.reel &&
               theorique == o.theorique && montant == o.montant && libelle == o.libelle &&
               selectedRow == o.selectedRow && visible == o.visible && enabled == o.enabled &&
               ajoutEnabled == o.ajoutEnabled && pickerVisible == o.pickerVisible &&
               transactions == o.transactions;
    }
};

// One line of an account file: its fields 0x01 apart, CR LF.
std::string Line(std::initializer_list<const char*> fields) {
    std::string line;
    for (const char* f : fields) line += (line.empty() ? "" : "\x01") + std::string(f);
    return line + "\r\n";
}

// Three transactions on a starting balance of 100.
std::string AccountBytes() {
    return "3\r\n" + Line({"20240101", "100"}) + Line({"20240102", "Loyer", "40", "100"}) +
           Line({"20240103", "Salaire", "900", "000"}) + Line({"20240104", "Pain", "2.5", "100"});
}

// What one opening of the box showed.
struct Opening {
    bool modal = false;
    QRect frame;
    QImage shot;
    std::vector<std::string> texts;
    QRect button;
    QString buttonText;
};

// The button is drawn lit when the pointer rests on it, as it does after the first
// opening's click: the rest of the box must be the same.
QImage withoutButton(QImage shot) {
    QPainter(&shot).fillRect(QRect(256, 88, 75, 25), Qt::black);
    return shot;
}

class AboutBoxTest : public ::testing::Test {
protected:
    Program p;
    char savedSeparator = DecimalSeparator;
    QObject steps;  // owns the steps run inside the modal loop, so none outlives the test

    AboutBoxTest() { DecimalSeparator = '.'; }
    ~AboutBoxTest() override { DecimalSeparator = savedSeparator; }

    void openAccount() {
        p.writeAccount("Courant", AccountBytes());
        p.openInWindow("Courant");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FormCompte->Widget()));
    }

    // Runs `step` once the box is on screen in its modal loop (a click may deliver pending
    // timers before it ends); a box still open 5 s later is failed and closed, so a broken
    // button cannot hang the suite.
    void whileOpen(std::function<void()> step) {
        auto* poll = new QTimer(&steps);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, step] {
            QWindow* box = FormPropos->Widget()->windowHandle();
            if (!FormPropos->Visible || !box || !box->isExposed()) return;
            poll->deleteLater();
            poll->stop();
            step();
        });
        poll->start();
        QTimer::singleShot(5000, &steps, [] {
            if (FormPropos->Visible) {
                ADD_FAILURE() << "the About box is still open";
                FormPropos->Close();
            }
        });
    }

    Opening open() {
        Opening o;
        whileOpen([&] {
            o.modal = QApplication::activeModalWidget() == FormPropos->Widget();
            o.frame = FormPropos->Widget()->frameGeometry();
            o.shot = FormPropos->Widget()->grab().toImage();
            o.button = FormPropos->ButtonOK->Widget()->geometry();
            o.buttonText = static_cast<QPushButton*>(FormPropos->ButtonOK->Widget())->text();
            for (TLabel* l :
                 {FormPropos->LabelLogiciel, FormPropos->LabelNom, FormPropos->LabelVersion})
                o.texts.push_back(Text(l->Caption));
            ClickThroughWindow(FormPropos->ButtonOK);
        });
        ClickThroughWindow(FormCompte->ImagePropos);
        return o;
    }

    AccountView view() const {
        AccountView v;
        for (int r = 0; r < 15; r++) v.rows.push_back(RowText(FormCompte->StringGridCompte, r));
        v.page = Text(FormCompte->LabelFiche->Caption);
        v.reste = Text(FormCompte->LabelResteCocher->Caption);
        v.reel = Text(FormCompte->LabelSoldeReel->Caption);
        v.theorique = Text(FormCompte->LabelSoldeTheorique->Caption);
        v.montant = Text(FormCompte->EditMontant->Text);
        v.libelle = Text(FormCompte->ComboBoxLibelle->Text);
        v.selectedRow = ((TGridRect)FormCompte->StringGridCompte->Selection).Top;
        v.visible = FormCompte->Visible;
        v.enabled = FormCompte->Enabled;
        v.ajoutEnabled = FormCompte->BtmAjout->Enabled;
        v.pickerVisible = FormUtilisateur->Visible;
        v.transactions = p.compte.Transactions.size();
        return v;
    }

    // A click on a row of the account grid, through its window.
    void clickRow(int row) {
        auto* g = static_cast<QTableWidget*>(FormCompte->StringGridCompte->Widget());
        ClickThroughWindow(g->viewport(), g->visualRect(g->model()->index(row, 1)).center());
    }
};

TEST_F(AboutBoxTest, TheBoxIsItsPictureWithThreeSilverTextsAndOneButton) {
    TFormPropos* f = FormPropos;
    EXPECT_EQ(AnsiString(f->Caption), "A Propos . . .");
    EXPECT_EQ((int)f->ClientWidth, 343);
    EXPECT_EQ((int)f->ClientHeight, 121);
    EXPECT_TRUE(f->Widget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f->ImageFond->Widget()->geometry(), QRect(0, 0, 343, 121));

    struct LabelCase {
        TLabel* label;
        QPoint place;
        AnsiString text;
    } labels[] = {
        {f->LabelLogiciel, {120, 16}, " Lirvan "},
        {f->LabelNom, {120, 40}, "Les auteurs de Lirvan - Lirvan 2026"},
        {f->LabelVersion, {120, 64}, "Version :   1.0"},
    };
    const QRect button(256, 88, 75, 25);
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.text);
        QWidget* w = c.label->Widget();
        EXPECT_EQ(w->pos(), c.place);
        EXPECT_EQ(Text(c.label->Caption), c.text);
        EXPECT_TRUE((bool)c.label->Transparent);
        QFontInfo font(w->font());
        EXPECT_TRUE(font.family().startsWith(QStringLiteral("Nimbus Sans")))
            << font.family().toStdString();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pixelSize(), 11);  // 8 points at 96 dots an inch
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        // The whole text fits: inside the box and clear of the button.
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_LE(w->geometry().right(), 342);
        EXPECT_FALSE(w->geometry().intersects(button));
    }

    EXPECT_EQ(f->ButtonOK->Widget()->geometry(), button);
    EXPECT_EQ(static_cast<QPushButton*>(f->ButtonOK->Widget())->text(), QStringLiteral("OK"));
    EXPECT_EQ((int)f->ButtonOK->ModalResult, mrOk);
    // Only the button takes the keyboard focus.
    for (QWidget* w : f->Widget()->findChildren<QWidget*>())
        EXPECT_EQ(w->focusPolicy() != Qt::NoFocus, w == f->ButtonOK->Widget())
            << w->metaObject()->className();

    // The button ends the modal loop with mrOk.
    openAccount();
    whileOpen([] { ClickThroughWindow(FormPropos->ButtonOK); });
    EXPECT_EQ(FormPropos->ShowModal(), mrOk);
    EXPECT_FALSE(FormPropos->Visible);
}

TEST_F(AboutBoxTest, ThePictureShowsItsTopLeftAtItsOwnSizeUnderTheTexts) {
    openAccount();
    Opening o = open();
    ASSERT_EQ(o.shot.size(), QSize(343, 121));
    TJPEGImage picture;
    picture.LoadFromResourceName("fond.jpg");
    ASSERT_EQ(picture.Picture().size(), QSize(343, 465));
    // Away from the texts and the button, and in the blank that opens the name: the
    // picture's own pixel at the same place (a stretched or centred picture differs).
    const QPoint spots[] = {{0, 0}, {60, 60}, {100, 2}, {200, 110}, {342, 120}, {121, 20}};
    for (QPoint s : spots) {
        SCOPED_TRACE(std::to_string(s.x()) + "," + std::to_string(s.y()));
        EXPECT_EQ(o.shot.pixelColor(s), picture.Picture().pixelColor(s));
    }
    // The coin's light middle bar at its centre; the dark band behind the texts.
    QColor bar = o.shot.pixelColor(60, 60);
    EXPECT_GT(bar.red(), 180);
    EXPECT_GT(bar.green(), 150);
    QColor band = o.shot.pixelColor(200, 100);
    EXPECT_LT(std::max({band.red(), band.green(), band.blue()}), 90);

    // Each text is drawn in silver over the picture.
    for (TLabel* l : {FormPropos->LabelLogiciel, FormPropos->LabelNom, FormPropos->LabelVersion}) {
        QRect r = l->Widget()->geometry();
        int silver = 0;
        for (int y = r.top(); y <= r.bottom(); y++)
            for (int x = r.left(); x <= r.right(); x++) {
                QColor c = o.shot.pixelColor(x, y);
                if (c.red() > 150 && std::abs(c.red() - c.blue()) < 30) silver++;
            }
        EXPECT_GT(silver, 10) << Text(l->Caption);
    }
}

TEST_F(AboutBoxTest, TheWindowBehindTakesNoInputWhileOpenAndIsUnchangedAfter) {
    openAccount();
    clickRow(0);
    AccountView before = view();
    ASSERT_EQ(before.selectedRow, 0);

    bool modal = false;
    AccountView during;
    whileOpen([&] {
        modal = QApplication::activeModalWidget() == FormPropos->Widget();
        // A row, the delete and leave buttons, the icon itself, and keys.
        clickRow(2);
        ClickThroughWindow(FormCompte->BtmSupprimer);
        ClickThroughWindow(FormCompte->BtmListCompte);
        ClickThroughWindow(FormCompte->ImagePropos);
        QWindow* window = FormCompte->Widget()->windowHandle();
        QTest::keyClick(window, Qt::Key_5);
        QTest::keyClick(window, Qt::Key_Return);
        during = view();
        ClickThroughWindow(FormPropos->ButtonOK);
    });
    ClickThroughWindow(FormCompte->ImagePropos);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(during == before);
    EXPECT_FALSE(FormPropos->Visible);
    EXPECT_TRUE(view() == before);
    EXPECT_TRUE(p.boxes.boxes.empty());

    // The same click reaches the window again now.
    clickRow(2);
    EXPECT_EQ(view().selectedRow, 2);
}

TEST_F(AboutBoxTest, ItOpensCentredOverThePickersPlaceAndStaysThereAfter) {
    openAccount();
    // The picker, hidden behind the account window, was last somewhere else.
    FormUtilisateur->Widget()->move(40, 30);
    QPoint pickerCentre = FormUtilisateur->Widget()->frameGeometry().center();

    Opening first = open();
    EXPECT_TRUE(first.modal);
    EXPECT_LE((first.frame.center() - pickerCentre).manhattanLength(), 1)
        << "box " << first.frame.x() << "," << first.frame.y();
    // A later opening does not follow the picker.
    FormUtilisateur->Widget()->move(300, 200);
    Opening second = open();
    EXPECT_TRUE(second.modal);
    EXPECT_EQ(second.frame, first.frame);
    EXPECT_EQ(second.texts, first.texts);
    EXPECT_EQ(second.button, first.button);
    EXPECT_EQ(second.buttonText, first.buttonText);
    EXPECT_TRUE(withoutButton(second.shot) == withoutButton(first.shot));
    EXPECT_FALSE(FormPropos->Visible);
}

}  // namespace
