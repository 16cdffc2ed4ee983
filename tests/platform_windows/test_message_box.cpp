// The default button of a real box: the first, or the second with MB_DEFBUTTON2.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "Windows.h"

// A zero-delay timer is queued before MessageBoxA blocks, so its callback runs inside the box's
// own event loop. There it compares the default button with the expected one and presses Return,
// which closes the box and lets the call return that button's answer.
TEST(MessageBox, EnterPressesTheDefaultButton) {
    const struct {
        UINT flags;
        QMessageBox::StandardButton defaultButton;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_ICONWARNING, QMessageBox::Yes, IDYES},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QMessageBox::No, IDNO},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Cancel, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Context of the queued callback: if the box returns before the shot fires, destroying
        // this object cancels it, so it cannot run later on locals that are gone.
        QObject timers;
        bool seen = false;
        QTimer::singleShot(0, &timers, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton));
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(MessageBoxA(GetDesktopWindow(), "Quitter ?", "Lirvan", c.flags), c.answer);
        EXPECT_TRUE(seen);
    }
}
