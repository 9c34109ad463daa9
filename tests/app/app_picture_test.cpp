// What the window shows: the form at start in terminals of common sizes, its boxes and notes.
#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/controls.h"
#include "platform/framework/desktop.h"
#include "platform/terminal/screen.h"
#include "tests/app/app_fixture.h"

namespace {

bool Overlap(const CellRect& a, const CellRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool IsGroupBoxAround(const CWnd* box, const CWnd* inside) {
    const auto* button = dynamic_cast<const CButton*>(box);
    const CellRect& r = box->GetCellRect();
    const CellRect& c = inside->GetCellRect();
    return button != nullptr && button->ButtonType() == BS_GROUPBOX && c.x > r.x && c.y > r.y &&
           c.x + c.width < r.x + r.width && c.y + c.height < r.y + r.height;
}

TEST_F(AppFixture, StartsWithTheFormsStartValues) {
    EXPECT_TRUE(ScreenShows("Marovane - 無題"));
    EXPECT_TRUE(ScreenShows("ﾌｧｲﾙ(F)"));
    EXPECT_TRUE(ScreenShows("c:\\InetPub\\wwwroot\\velmora"));
    EXPECT_TRUE(ScreenShows("(*) ShiftJIS")) << ScreenText();
    EXPECT_TRUE(ScreenShows("( ) EUC"));
    EXPECT_EQ(StatusText(), "ﾚﾃﾞｨ");
    EXPECT_TRUE(ScreenShows("[ ] ＨＴＭＬファイル"));
    EXPECT_TRUE(ScreenShows("[ ] １レコード"));
    EXPECT_EQ(Settings().folder, "c:\\InetPub\\wwwroot\\velmora");
    EXPECT_EQ(Settings().logName, "access_log");
    EXPECT_EQ(Settings().records.encoding, Encoding::kShiftJis);
    EXPECT_EQ(Settings().records.filter, RecordFilter::kDropWorms);
    EXPECT_FALSE(Settings().records.eucKana);
}

// The screen as text, each row without its trailing blanks, and no blank rows at the end.
std::string Picture(const std::string& screen) {
    std::string shown;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        shown += row + "\n";
    }
    shown.erase(shown.find_last_not_of('\n') + 1);
    return shown;
}

// The form as the window shows it wherever it fits: in the top left corner of the view.
const char kWholeForm[] =
    R"(

   出力ファイルパス： c:\InetPub\wwwroot\velmora


   出力ファイル名：   access_log



    ┌出力日本語コード────┐  ┌ＥＵＣ半角カタカナ変換───────────────────────────────────────────────────┐
    │  (*) ShiftJIS      │  │                                                                         │
    │                    │  │  [ ] １レコードの範囲内で先頭にＥＵＣ漢字コードを発見し、後続が半角     │
    │                    │  │      カタカナなら変換する。                                             │
    │  ( ) EUC           │  │  │        ShiftJISと重複するコードも無視         │                      │
    │                    │  │  │        して半角カタカナに変換します。         │                      │
    │  ( ) UTF-8         │  │                                                                         │
    └────────────────────┘  └─────────────────────────────────────────────────────────────────────────┘

    [ ] ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。


    ┌─────────────────────────────────────────────────────┐
    │        ファイルメニューから「変換して保存」         │
    │         をクリックすることで実行できます。          │
    └─────────────────────────────────────────────────────┘)";

// The window filling a terminal in which the whole form fits, as a maximised window does: the
// caption with its buttons at the right edge, the menu bar, the form, and the status bar on
// the last row with its indicators at the right edge.
std::string MaximisedPicture(int width, int height) {
    constexpr int kCaptionCells = 19;    // "[-] Marovane - 無題"
    constexpr int kButtonCells = 6;      // "[_][X]"
    constexpr int kReadyCells = 5;       // " ﾚﾃﾞｨ"
    constexpr int kIndicatorCells = 16;  // "│  │   │   │" and the empty Scroll pane
    constexpr int kFormRows = 25;        // down to the instruction's box
    std::string picture = "[-] Marovane - 無題" +
                          std::string(width - kCaptionCells - kButtonCells, ' ') +
                          "[_][X]\n ﾌｧｲﾙ(F)  編集(E)  表示(V)  ﾍﾙﾌﾟ(H)\n" + kWholeForm;
    picture += std::string(height - 2 - kFormRows, '\n');
    return picture + " ﾚﾃﾞｨ" + std::string(width - kReadyCells - kIndicatorCells, ' ') +
           "│  │   │   │";
}

struct SizedPicture {
    int width;
    int height;
    std::string picture;
};

// The window at start, as terminals of the common sizes show it: laid out from the dialog
// template, every label on one row. At 80x24 the form goes on past the right edge and the
// bottom, and scroll bars say so; the folder field ends at the page's edge. In a larger
// terminal the window fills it.
const SizedPicture kStartPictures[] = {
    {80, 24, R"([-] Marovane - 無題                                                       [_][X]
 ﾌｧｲﾙ(F)  編集(E)  表示(V)  ﾍﾙﾌﾟ(H)
                                                                               ▲
                                                                               █
   出力ファイルパス： c:\InetPub\wwwroot\velmora                               █
                                                                               █
                                                                               █
   出力ファイル名：   access_log                                               █
                                                                               █
                                                                               █
                                                                               █
    ┌出力日本語コード────┐  ┌ＥＵＣ半角カタカナ変換────────────────────────────█
    │  (*) ShiftJIS      │  │                                                  █
    │                    │  │  [ ] １レコードの範囲内で先頭にＥＵＣ漢字コードを█
    │                    │  │      カタカナなら変換する。                      █
    │  ( ) EUC           │  │  │        ShiftJISと重複するコードも無視         █
    │                    │  │  │        して半角カタカナに変換します。         ░
    │  ( ) UTF-8         │  │                                                  ░
    └────────────────────┘  └──────────────────────────────────────────────────░
                                                                               ░
    [ ] ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。                    ░
                                                                               ▼
◀███████████████████████████████████████████████████████░░░░░░░░░░░░░░░░░░░░░░▶
 ﾚﾃﾞｨ                                                           │  │   │   │)"},
    {120, 36, MaximisedPicture(120, 36)},
    {132, 43, MaximisedPicture(132, 43)},
    {200, 50, MaximisedPicture(200, 50)},
};

TEST_F(AppFixture, DrawsTheWindowFromItsTemplates) {
    for (const SizedPicture& size : kStartPictures) {
        Desktop::Get().UseScreenOnly(size.width, size.height);
        Desktop::Get().OnResize();
        Settle();
        EXPECT_EQ(Picture(ScreenText()), size.picture) << size.width << "x" << size.height;
    }
}

// No control of the form lies over another, but for the controls in a group box.
TEST_F(AppFixture, NoControlOfTheFormLiesOverAnother) {
    for (const SizedPicture& size : kStartPictures) {
        Desktop::Get().UseScreenOnly(size.width, size.height);
        Desktop::Get().OnResize();
        Settle();
        const std::vector<CWnd*>& controls = View()->Children();
        for (const CWnd* a : controls) {
            for (const CWnd* b : controls) {
                if (a == b || IsGroupBoxAround(a, b) || IsGroupBoxAround(b, a)) continue;
                EXPECT_FALSE(Overlap(a->GetCellRect(), b->GetCellRect()))
                    << a->GetDlgCtrlID() << " and " << b->GetDlgCtrlID() << " at " << size.width;
            }
        }
    }
}

// A box stands centred on the window, which fills the terminal as a maximised window does, and
// stays inside the terminal when it changes size.
TEST_F(AppFixture, BoxesStandOnTheWindowAndFollowAResize) {
    Desktop::Get().UseScreenOnly(200, 50);
    Desktop::Get().OnResize();
    Settle();
    const CellRect window = Frame()->GetCellRect();
    ASSERT_EQ(window.width, 200);
    CellRect onWindow;
    CellRect afterShrink;
    Desktop::Get().SetModalIdleHook([&] {
        onWindow = Desktop::Get().TopModal()->GetCellRect();
        Desktop::Get().UseScreenOnly(40, 12);
        Desktop::Get().OnResize();
        afterShrink = Desktop::Get().TopModal()->GetCellRect();
    });
    Alt('H');
    Type("A");
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_EQ(onWindow.x, (window.width - onWindow.width) / 2);
    EXPECT_LE(onWindow.x + onWindow.width, window.width);
    EXPECT_EQ(afterShrink.x, 0);  // wider than the terminal: at its left edge
    EXPECT_GE(afterShrink.y, 0);
    EXPECT_LE(afterShrink.y + afterShrink.height, 12);
}

// Where the terminal has colours, the sunken notes are lightly shaded, not reversed like a
// selection; without colours they are framed.
TEST_F(AppFixture, NotesAreShadedWhereTheTerminalHasColours) {
    Desktop::Get().SetColours(true);
    Settle();
    const Screen& screen = Desktop::Get().GetScreen();
    const CellRect& form = View()->GetCellRect();
    int shaded = 0;
    for (int y = form.y; y < form.y + form.height; ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            EXPECT_FALSE(screen.At(x, y).attr & kAttrReverse) << x << "," << y;
            if (screen.At(x, y).attr & kAttrShade) ++shaded;
        }
    }
    EXPECT_GT(shaded, 0);
    EXPECT_TRUE(ScreenShows("ファイルメニューから「変換して保存」"));
    EXPECT_FALSE(ScreenShows("┌─────────"));  // no frame where there is a shade
}

}  // namespace
