#include "platform/framework/edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kA[] = "\x82\xA0";  // a double-byte character (HIRAGANA A in CP932)

// Plays keys on a field: A selects all, L R H E move (l r h e with Shift), B BackSpace,
// D Delete, C a click on cell 1, and any other character is typed.
void Play(EditText* edit, const std::string& keys) {
    for (const char key : keys) {
        switch (key) {
            case 'A':
                edit->SelectAll();
                break;
            case 'L':
                edit->Left();
                break;
            case 'l':
                edit->Left(true);
                break;
            case 'R':
                edit->Right();
                break;
            case 'r':
                edit->Right(true);
                break;
            case 'H':
                edit->Home();
                break;
            case 'h':
                edit->Home(true);
                break;
            case 'E':
                edit->End();
                break;
            case 'e':
                edit->End(true);
                break;
            case 'B':
                edit->Backspace();
                break;
            case 'D':
                edit->Delete();
                break;
            case 'C':
                edit->SetCaretToColumn(1);
                break;
            default:
                edit->Insert(std::string(1, key));
                break;
        }
    }
}

TEST(EditText, SelectionIsReplacedRemovedAndMovedAsInADialogField) {
    const std::string text = std::string("a") + kA + "bc";  // bytes: a, A A, b, c
    const struct {
        const char* keys;
        std::string text;
        size_t start, end, caret;
    } cases[] = {
        {"Axy", "xy", 2, 2, 2},   // typing replaces the whole text
        {"AB", "", 0, 0, 0},      // BackSpace removes it
        {"AD", "", 0, 0, 0},      // and Delete
        {"Ell", text, 3, 5, 3},   // Shift+Left twice
        {"Elll", text, 1, 5, 1},  // a double-byte character whole
        {"ElllB", "a", 1, 1, 1},
        {"HrrD", "bc", 0, 0, 0},   // Shift+Right, then Delete
        {"HRre", text, 1, 5, 5},   // Shift+End
        {"Eh", text, 0, 5, 0},     // Shift+Home
        {"Ehr", text, 1, 5, 1},    // the selection shrinks back
        {"ErrrL", text, 4, 4, 4},  // nothing to select past the end
        {"AL", text, 0, 0, 0},     // Left ends a selection at its start
        {"HhR", text, 1, 1, 1},    // an empty one is no selection
        {"AR", text, 5, 5, 5},     // Right at its end
        {"AC", text, 1, 1, 1},     // a click places the caret
        {"ACz", std::string("az") + kA + "bc", 2, 2, 2},
    };
    for (const auto& c : cases) {
        EditText edit;
        edit.SetText(text);
        Play(&edit, c.keys);
        EXPECT_EQ(edit.Text(), c.text) << c.keys;
        EXPECT_EQ(edit.SelectionStart(), c.start) << c.keys;
        EXPECT_EQ(edit.SelectionEnd(), c.end) << c.keys;
        EXPECT_EQ(edit.Caret(), c.caret) << c.keys;
    }
}

// A full field takes typing in place of its selection: the selection's bytes are free.
TEST(EditText, TypingOverASelectionOfAFullFieldFits) {
    EditText edit;
    edit.SetLimit(3);
    edit.SetText("abc");
    EXPECT_FALSE(edit.Insert("x"));
    edit.Left(true);
    EXPECT_TRUE(edit.Insert(kA));
    EXPECT_EQ(edit.Text(), std::string("ab"));  // two bytes do not fit in the one freed
    edit.SelectAll();
    EXPECT_TRUE(edit.Insert(std::string(kA) + "z"));
    EXPECT_EQ(edit.Text(), std::string(kA) + "z");
}

}  // namespace
