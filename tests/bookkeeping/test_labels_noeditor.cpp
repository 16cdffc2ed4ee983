// Editing the labels when no program is associated with text files: the wait returns at
// once and the window comes back with the labels it had.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

namespace fs = std::filesystem;

// The MIME database and no application at all.
XdgSandbox xdgTree;

std::vector<std::string> ComboItems() {
    std::vector<std::string> out;
    TStrings* items = FormCompte->ComboBoxLibelle->Items;
    for (int i = 0; i < items->Count; i++) out.push_back(items->Get(i));
    return out;
}

TEST(LabelsWithoutEditor, TheWindowComesBackAtOnceWithItsLabels) {
    Program p;
    p.writeAccount("Courant", "0\r\n20240101\x01" "100\r\n");
    WriteFileBytes(p.file("Courant.txt"), "Loyer\r\nPain\r\n");
    p.openInWindow("Courant");
    ASSERT_EQ(ComboItems(), (std::vector<std::string>{"Loyer", "Pain"}));
    {
        // The tree really gives text files no program.
        SHELLEXECUTEINFOA probe = {};
        probe.cbSize = sizeof probe;
        probe.fMask = SEE_MASK_NOCLOSEPROCESS;
        probe.lpVerb = "open";
        probe.lpFile = "Courant.txt";
        ShellExecuteExA(&probe);
        ASSERT_EQ(probe.hProcess, nullptr);
    }
    QTest::keyClicks(FormCompte->EditMontant->Widget(), "3");

    int shows = 0;
    TNotifyEvent own = FormCompte->OnShow;
    FormCompte->OnShow = [&](TObject* sender) {
        shows++;
        own(sender);
    };
    auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(FormCompte->BtmAjoutLibelle->Widget(), Qt::LeftButton);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(shows, 1);  // hidden, then shown again
    EXPECT_TRUE(FormCompte->Visible);
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"Loyer", "Pain"}));
    EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), "Loyer\r\nPain\r\n");
    EXPECT_EQ(AnsiString(FormCompte->EditMontant->Text), "");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

}  // namespace
