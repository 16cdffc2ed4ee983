// Text at the Qt boundary, message boxes, the application object's small parts.
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>

#include "ClasslibTest.h"
#include "QtText.h"
#include "TestSupport.h"

namespace {

// Checks that Windows-1252 bytes and Qt text convert both ways, that MessageBoxA shows and answers
// a real Qt box, that the global Application keeps its title and reports exceptions, and that
// TStrings works over a vector-backed subclass. Box tests take one of two paths: a callback queued
// beforehand inspects and answers the live modal box while MessageBoxA blocks, or a BoxRecorder in
// scope answers and keeps what was asked. The language belongs to the process, so that check runs
// a child process per locale.
struct TextCase {
    const char* what;
    std::string cp1252;
    // Read up to the first NUL by fromUtf8, which is why texts holding a NUL byte have a test of
    // their own with explicit lengths.
    const char* utf8;
};

TEST(QtText, Windows1252RoundTrip) {
    // A hex escape swallows every hex digit after it, so a literal is split where such a letter
    // follows: \xE9 directly before "bit" would be read as \xE9b.
    const TextCase cases[] = {
        {"ASCII", "Solde", "Solde"},
        {"accents",
         "D\xE9"
         "bit Cr\xE9"
         "dit \xE0 \xFF",
         "D\xC3\xA9"
         "bit Cr\xC3\xA9"
         "dit \xC3\xA0 \xC3\xBF"},
        {"euro and the 0x80 row", "\x80 \x8C \x9C \x99",
         "\xE2\x82\xAC \xC5\x92 \xC5\x93 \xE2\x84\xA2"},
        {"empty", "", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ToQt(c.cp1252), QString::fromUtf8(c.utf8)) << c.what;
        EXPECT_EQ(FromQt(QString::fromUtf8(c.utf8)), c.cp1252) << c.what;
    }
}

TEST(QtText, CharactersWithoutAWindows1252Form) {
    // The infinity sign is three bytes in UTF-8 but one character, so it gives one question mark,
    // not three.
    EXPECT_EQ(FromQt(QString::fromUtf8("a\xE2\x88\x9E"
                                       "b")),
              "a?b");
    // U+202F has no Windows-1252 byte either, yet it becomes 0xA0 instead of a question mark,
    // which keeps a formatted amount readable.
    EXPECT_EQ(FromQt(QString::fromUtf8("1\xE2\x80\xAF"
                                       "234,50")),
              "1\xA0"
              "234,50")
        << "the French group separator becomes a no-break space";
}

TEST(QtText, ANulByteKeepsTheTextAfterIt) {
    // A labels-file line may hold a NUL byte: the whole line reaches the screen and back.
    const std::string cafe("Caf\0e", 5);
    const QString shown = ToQt(cafe);
    // Both sides need the explicit length 5; a plain C string would end after "Caf" and the test
    // would miss the last letter.
    EXPECT_EQ(shown, QString::fromUtf8("Caf\0e", 5));
    EXPECT_EQ(FromQt(shown), cafe);
    EXPECT_EQ(ToQt(std::string("\0\xE9", 2)), QString::fromUtf8("\0\xC3\xA9", 3));
}

// ---- message boxes -------------------------------------------------------------

struct BoxCase {
    const char* what;
    UINT flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    // Runs inside the box's modal loop and has to close the box, because MessageBoxA returns only
    // once it is answered.
    std::function<void(QMessageBox*)> answer;
    int result;
};

// QMessageBox::button gives null for a button the box lacks, so b must be one of the case's
// buttons.
void pressButton(QMessageBox* box, QMessageBox::StandardButton b) { box->button(b)->click(); }

TEST(MessageBox, ARealModalBoxWithTheFlagsIconAndButtons) {
    // Escape depends on the button set: it gives IDOK with OK alone, IDNO with Yes/No and IDCANCEL
    // with OK/Cancel. A case without an icon flag expects NoIcon.
    const BoxCase cases[] = {
        {"OK, error", MB_OK | MB_ICONERROR, QMessageBox::Critical, QMessageBox::Ok,
         [](QMessageBox* b) { pressButton(b, QMessageBox::Ok); }, IDOK},
        {"OK, information, Escape", MB_OK | MB_ICONINFORMATION, QMessageBox::Information,
         QMessageBox::Ok, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, IDOK},
        {"Yes/No, question, Yes", MB_YESNO | MB_ICONQUESTION, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No,
         [](QMessageBox* b) { pressButton(b, QMessageBox::Yes); }, IDYES},
        {"Yes/No, No", MB_YESNO | MB_ICONQUESTION, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No,
         [](QMessageBox* b) { pressButton(b, QMessageBox::No); }, IDNO},
        {"Yes/No, Escape answers No", MB_YESNO | MB_ICONWARNING, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No,
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, IDNO},
        {"OK/Cancel, Cancel", MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel,
         [](QMessageBox* b) { pressButton(b, QMessageBox::Cancel); }, IDCANCEL},
        {"OK/Cancel, Escape", MB_OKCANCEL, QMessageBox::NoIcon,
         QMessageBox::Ok | QMessageBox::Cancel,
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, IDCANCEL},
        {"OK/Cancel, Enter takes OK", MB_OKCANCEL, QMessageBox::NoIcon,
         QMessageBox::Ok | QMessageBox::Cancel,
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, IDOK},
    };
    for (const BoxCase& c : cases) {
        TimerScope timers;
        Watchdog dog;
        bool seen = false;
        // Queued before MessageBoxA is called, since that call blocks; the callback then runs from
        // the box's own event loop.
        After(20, [&] {
            auto box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves just this lambda, not the test; seen then stays false and is
            // reported after the call.
            ASSERT_NE(box, nullptr) << c.what;
            seen = true;
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal) << c.what;
            EXPECT_EQ(box->icon(), c.icon) << c.what;
            EXPECT_EQ(box->standardButtons(), c.buttons) << c.what;
            EXPECT_EQ(box->text(), QString::fromUtf8("Le compte \xC2\xAB"
                                                     "D\xC3\xA9p\xC3\xB4t \xE2\x82\xAC\xC2\xBB"))
                << c.what;
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Erreur Ouverture \xC3\xA9")) << c.what;
            // Comes last because answering closes the box, and the checks above need it open.
            c.answer(box);
        });
        int r = MessageBoxA(GetDesktopWindow(),
                            "Le compte \xAB"
                            "D\xE9p\xF4t \x80\xBB",
                            "Erreur Ouverture \xE9", c.flags);
        EXPECT_TRUE(seen) << c.what;
        EXPECT_EQ(r, c.result) << c.what;
    }
}

// The buttons speak the language of the user's locale, as the desktop's own boxes do. The
// language is the process's, so each locale gets a process of its own.
TEST(MessageBox, TheButtonsSpeakTheUsersLanguage) {
    struct Case {
        const char* lang;
        const char* words;  // the question box's buttons, then the error box's
    } cases[] = {
        {"fr_FR.UTF-8", "Oui|Non\nOK\n"},
        {"en_US.UTF-8", "Yes|No\nOK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables outrank LANG when the message language is chosen, so an inherited one
        // would override the case's locale.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(v);
        env.insert("LANG", c.lang);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess words;
        words.setProcessEnvironment(env);
        words.start(BOX_WORDS, {});
        ASSERT_TRUE(words.waitForFinished(20000));
        EXPECT_EQ(words.exitCode(), 0) << words.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(words.readAllStandardOutput()).toStdString(), c.words);
    }
}

TEST(MessageBox, AHookAnswersInsteadOfTheUser) {
    EXPECT_NE(GetDesktopWindow(), nullptr);
    BoxRecorder boxes;
    // One answer for two boxes: the first call takes IDNO, and the second, with the list used up,
    // gets IDOK.
    boxes.answers = {IDNO};
    EXPECT_EQ(MessageBoxA(GetDesktopWindow(), "Supprimer ?", "Lirvan", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBoxA(GetDesktopWindow(), "Fait", "Lirvan", MB_OK), IDOK);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Supprimer ?");
    EXPECT_EQ(boxes.boxes[0].caption, "Lirvan");
    EXPECT_EQ(boxes.boxes[0].flags, (UINT)(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- the application object -------------------------------------------------------

TEST(ApplicationObject, TitleAndExeName) {
    Application->Title = "Lirvan \xE9";
    EXPECT_EQ(Application->Title(), "Lirvan \xE9");
    AnsiString exe = Application->ExeName;
    // The path uses backslashes even on a system whose separator is a slash, so the file name is
    // what follows the last backslash.
    EXPECT_EQ(exe.find('/'), std::string::npos) << exe;
    const std::string tail = "\\test_classlib";
    // Guards the unsigned subtraction below, which would wrap round if exe were shorter than the
    // tail.
    ASSERT_GE(exe.size(), tail.size());
    EXPECT_EQ(exe.substr(exe.size() - tail.size()), tail);
}

TEST(ApplicationObject, ShowExceptionUsesTheTitleAsCaption) {
    // Must exist before ShowException is called, so that the box is recorded instead of waiting
    // for a user.
    BoxRecorder boxes;
    Application->Title = "Lirvan";
    Exception e("Erreur de lecture");
    Application->ShowException(&e);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Erreur de lecture");
    EXPECT_EQ(boxes.boxes[0].caption, "Lirvan");
    EXPECT_EQ(boxes.boxes[0].flags, (UINT)(MB_OK | MB_ICONERROR));
}

// ---- string lists ----------------------------------------------------------------

class VectorStrings : public TStrings {
public:
    std::vector<AnsiString> lines;
    // Returns the index of the new line: 0 for the first, 1 for the second.
    int Add(const AnsiString& s) override {
        lines.push_back(s);
        return (int)lines.size() - 1;
    }
    void Clear() override { lines.clear(); }
    // No range check here: i must lie between 0 and the count minus one. Get and Put use at, which
    // throws instead, also for a negative i.
    void Delete(int i) override { lines.erase(lines.begin() + i); }
    int GetCount() const override { return (int)lines.size(); }
    AnsiString Get(int i) const override { return lines.at(i); }
    void Put(int i, const AnsiString& s) override { lines.at(i) = s; }
};

TEST(Strings, CountStringsAndIndexOfIgnoringCase) {
    VectorStrings s;
    s.Add("Courant");
    s.Add("\xC9pargne");
    EXPECT_EQ((int)s.Count, 2);
    EXPECT_EQ(AnsiString(s.Strings[1]), "\xC9pargne");
    s.Strings[0] = "Livret";
    EXPECT_EQ(s[0], "Livret");
    EXPECT_EQ(s.IndexOf("livret"), 0);
    EXPECT_EQ(s.IndexOf("\xE9PARGNE"), 1) << "Windows-1252 letters compare without case too";
    // The whole line has to match: "Livre" is just the beginning of "Livret".
    EXPECT_EQ(s.IndexOf("Livre"), -1);
}

}  // namespace
