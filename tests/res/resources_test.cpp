// The tables marovane-rc generated from res/marovane.rc, read through the program's lookups.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/framework/afx_ids.h"
#include "platform/framework/virtual_keys.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_styles.h"
#include "platform/system/code_page.h"
#include "res/resource.h"
#include "res/resource_tables.h"

namespace {

// Every control in both dialogs carries these two bits. The expected styles add each control's own
// bits to them, and because the styles are compared exactly, a control without WS_VISIBLE fails.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The cast lets the ids compare with the items' UINT ids in EXPECT_EQ without a signed/unsigned
// mismatch. A negative IDC_STATIC is compared as its unsigned image.
constexpr UINT kStatic = static_cast<UINT>(IDC_STATIC);

// The CP932 bytes of UTF-8 text (the test runs in the C locale, read as UTF-8).
std::string Cp932(const std::string& utf8) {
    // EXPECT_TRUE records a failure that names the text but does not stop the test. The bytes are
    // returned as the conversion left them, so the caller's comparison fails as well.
    std::string bytes;
    EXPECT_TRUE(LocaleToCp932(utf8, &bytes)) << utf8;
    return bytes;
}

// The tables handed to the framework as the program hands them, with its application object.
class ProgramResources : public testing::Test {
  protected:
    // The application object is built from kProgramResources anew for each test, before the test
    // body makes its lookups.
    CWinApp app_{kProgramResources};
};

// Each row is one dialog item. The text is written as UTF-8 and passed through Cp932 before it is
// compared, because the tables hold CP932 bytes.
struct ExpectedControl {
    const char* className;
    const char* text;  // UTF-8
    UINT id;
    DWORD style;
    int x, y, cx, cy;
};

// The rows follow the order of the items in the form, which is the tab order, not where they sit
// on screen. For example, the code group box at y 71 comes after its radio buttons at y 83 to 116.
// The first radio button's WS_GROUP starts their group, and the next item with WS_GROUP ends it.
TEST_F(ProgramResources, FormHasItsControlsInTabOrder) {
    const ExpectedControl expected[] = {
        {"Static", "出力ファイルパス：", kStatic, kChild | SS_LEFT | WS_GROUP | SS_CENTERIMAGE, 13,
         16, 56, 9},
        {"Edit", "", IDC_FOLDER, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 72, 13, 338, 15},
        {"Button", "ShiftJIS", IDC_CODE_SJIS, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
         30, 83, 41, 14},
        {"Button", "EUC", IDC_CODE_EUC, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 30, 103, 41, 14},
        {"Button", "UTF-8", IDC_CODE_UTF8, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 30, 116, 41,
         12},
        {"Button", "出力日本語コード", IDC_CODE_GROUP, kChild | BS_GROUPBOX | WS_GROUP, 18, 71, 67,
         58},
        {"Button", "ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。", IDC_HTML_ONLY,
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 18, 145, 165, 13},
        {"Static", "出力ファイル名：", kStatic, kChild | SS_LEFT | WS_GROUP | SS_CENTERIMAGE, 13,
         42, 56, 9},
        {"Edit", "", IDC_LOGNAME, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 73, 38, 140,
         15},
        {"Static", "ファイルメニューから「変換して保存」をクリックすることで実行できます。",
         kStatic, kChild | SS_CENTER | WS_GROUP | SS_CENTERIMAGE | SS_SUNKEN | WS_BORDER, 17, 171,
         216, 22},
        {"Button",
         "１レコードの範囲内で先頭にＥＵＣ漢字コードを発見し、後続が半角カタカナなら変換する。",
         IDC_EUC_KANA, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 109, 85, 271, 14},
        {"Button", "ＥＵＣ半角カタカナ変換", IDC_KANA_GROUP, kChild | BS_GROUPBOX, 99, 71, 297, 58},
        {"Static", "ShiftJISと重複するコードも無視して半角カタカナに変換します。", kStatic,
         kChild | SS_CENTER | WS_GROUP | SS_CENTERIMAGE | SS_SUNKEN | WS_BORDER, 109, 104, 193, 15},
    };
    const ResDialog* form = FindDialogResource(IDD_MAROVANE_FORM);
    ASSERT_NE(form, nullptr);
    // The form's style is WS_CHILD alone, with no frame or caption bits, and its caption is empty.
    EXPECT_EQ(form->style, WS_CHILD);
    EXPECT_EQ(form->cx, 417);
    EXPECT_EQ(form->cy, 207);
    EXPECT_STREQ(form->caption, "");
    EXPECT_EQ(form->fontSize, 9);
    // The font name is held as CP932 bytes like every other text, so the expected name is
    // converted before the comparison.
    EXPECT_STREQ(form->fontName, Cp932("ＭＳ Ｐゴシック").c_str());
    // ASSERT rather than EXPECT stops the test here. This keeps the loop below from reading past
    // the end of expected when the counts differ.
    ASSERT_EQ(form->count, static_cast<int>(std::size(expected)));
    // The first label as bytes, so a wrong conversion in both places cannot hide.
    EXPECT_STREQ(form->items[0].text,
                 "\x8F\x6F\x97\xCD\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x70\x83\x58\x81\x46");
    for (int i = 0; i < form->count; ++i) {
        const ResDialogItem& item = form->items[i];
        const ExpectedControl& want = expected[i];
        // Every failure inside this iteration is reported with the item's index.
        SCOPED_TRACE(i);
        EXPECT_STREQ(item.className, want.className);
        // Comparing the item's char pointer with a std::string compares the contents. Two char
        // pointers would be compared as addresses.
        EXPECT_EQ(item.text, Cp932(want.text));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
    }
}

TEST_F(ProgramResources, AboutBoxShowsTheIconAndAnOkButton) {
    const ResDialog* about = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(about->cx, 235);
    EXPECT_EQ(about->cy, 55);
    // The caption is a char pointer compared with a std::string, so the bytes are compared.
    EXPECT_EQ(about->caption, Cp932("Marovaneのﾊﾞｰｼﾞｮﾝ情報"));
    // Items 0, 1 and 3 are checked by position, so the count must be exactly four for those
    // indexes to mean the same controls.
    ASSERT_EQ(about->count, 4);

    const ResDialogItem& icon = about->items[0];
    EXPECT_STREQ(icon.className, "Static");
    EXPECT_STREQ(icon.text, "128");  // the icon's resource id
    EXPECT_EQ(icon.style, kChild | SS_ICON);
    // SS_NOPREFIX makes the label show an ampersand as written instead of taking it as a mnemonic
    // marker.
    EXPECT_EQ(about->items[1].style, kChild | SS_LEFT | WS_GROUP | SS_NOPREFIX);
    const ResDialogItem& ok = about->items[3];
    EXPECT_STREQ(ok.text, "OK");
    EXPECT_EQ(ok.id, static_cast<UINT>(IDOK));
    EXPECT_EQ(ok.style, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
}

// The menu is checked as a flat list in depth-first order. Each popup has depth 0 and id 0, and
// its items follow it with depth 1.
struct ExpectedMenuItem {
    int depth;
    unsigned flags;
    UINT id;
    const char* text;  // UTF-8
};

TEST_F(ProgramResources, MainMenuHasFourPopupsWithTheirItems) {
    const ExpectedMenuItem expected[] = {
        {0, MF_POPUP, 0, "ﾌｧｲﾙ(&F)"},
        {1, 0, ID_FILE_CONVERT, "変換して保存(&C)"},
        {1, 0, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
        {0, MF_POPUP, 0, "編集(&E)"},
        {1, 0, ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"},
        {1, MF_SEPARATOR, 0, ""},
        {1, 0, ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
        {1, 0, ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C"},
        {1, 0, ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"},
        {0, MF_POPUP, 0, "表示(&V)"},
        {1, 0, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
        {0, MF_POPUP, 0, "ﾍﾙﾌﾟ(&H)"},
        {1, 0, ID_APP_ABOUT, "Marovane のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    const ResMenu* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    // An exact count also catches an extra or missing separator, which would shift every later
    // row.
    ASSERT_EQ(menu->count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < menu->count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu->items[i].depth, expected[i].depth);
        EXPECT_EQ(menu->items[i].flags, expected[i].flags);
        EXPECT_EQ(menu->items[i].id, expected[i].id);
        // The menu texts include tab-separated shortcut hints, which must come through the table
        // unchanged.
        EXPECT_EQ(menu->items[i].text, Cp932(expected[i].text));
    }
    // 表 is 95 5C in CP932: its second byte is a backslash that must survive as a byte.
    EXPECT_STREQ(menu->items[9].text, "\x95\x5C\x8E\xA6(&V)");
}

TEST_F(ProgramResources, AcceleratorsAreVirtualKeysWithTheirModifiers) {
    // The expected rows use the table's own type, so flags, key and id are compared field by field
    // with matching types. Letter keys are given as uppercase characters, which equal their
    // virtual-key codes.
    const ResAccel expected[] = {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
        {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
        {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
        {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY, VK_F6, ID_NEXT_PANE},
        {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
    };
    const ResAccelTable* table = FindAccelResource(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < table->count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table->items[i].flags, expected[i].flags);
        EXPECT_EQ(table->items[i].key, expected[i].key);
        EXPECT_EQ(table->items[i].id, expected[i].id);
    }
}

TEST_F(ProgramResources, StringsAreFoundByIdAndOnlyThoseDefined) {
    // At least two strings are needed for the order check to run at all. Ids that strictly
    // increase are sorted with no duplicates, so each id has at most one string.
    ASSERT_GT(kProgramResources.stringCount, 1);
    for (int i = 1; i < kProgramResources.stringCount; ++i) {
        EXPECT_LT(kProgramResources.strings[i - 1].id, kProgramResources.strings[i].id) << i;
    }
    EXPECT_STREQ(FindStringResource(AFX_IDS_IDLEMESSAGE), "\xDA\xC3\xDE\xA8");  // ﾚﾃﾞｨ
    EXPECT_STREQ(FindStringResource(AFX_IDS_UNTITLED), "\x96\xB3\x91\xE8");     // 無題
    // The newline-separated fields of the document string are kept as single bytes within one
    // entry.
    EXPECT_STREQ(FindStringResource(IDR_MAINFRAME),
                 "Marovane\n\nMarovane\n\n\nMarovane.Document\nMarovane Document");
    EXPECT_STREQ(FindStringResource(AFX_IDS_APP_TITLE), "Marovane");
    // The text holds a newline between its two parts, and both parts must convert to CP932
    // together.
    EXPECT_EQ(FindStringResource(ID_EDIT_PASTE), Cp932("ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を挿入\n貼り付け"));
    EXPECT_EQ(FindStringResource(AFX_IDP_FILE_EXISTS),
              Cp932("%s は既に存在します。別の名前を指定してください。"));
    EXPECT_STREQ(FindStringResource(ID_INDICATOR_KANA), "\xB6\xC5");  // ｶﾅ
    EXPECT_STREQ(FindStringResource(AFX_IDS_SAVEFILE), Cp932("名前を付けて保存").c_str());

    // A defined command, id 0 and the largest UINT all give null, so a missing string is told
    // apart from an empty one.
    EXPECT_EQ(FindStringResource(ID_FILE_CONVERT), nullptr);  // the command has no prompt
    EXPECT_EQ(FindStringResource(0), nullptr);
    EXPECT_EQ(FindStringResource(0xFFFFFFFFu), nullptr);
}

TEST_F(ProgramResources, IconIsTwoRowsOfShadesTopRowFirst) {
    // Each row is a CP932 string of shade characters, one character per pixel column.
    const ResIcon* icon = FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->rowCount, 2);
    // A page with its corner folded down at the top right.
    EXPECT_EQ(icon->rows[0], Cp932("・■□・"));
    EXPECT_EQ(icon->rows[1], Cp932("・■■・"));
}

TEST_F(ProgramResources, VersionHasNumbersAndStringFileInfo) {
    // Both version numbers have four parts, which are read as a vector so one comparison shows all
    // of them.
    const ResVersion& version = kProgramResources.version;
    EXPECT_EQ(std::vector<unsigned>(version.fileVersion, version.fileVersion + 4),
              (std::vector<unsigned>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<unsigned>(version.productVersion, version.productVersion + 4),
              (std::vector<unsigned>{1, 0, 0, 1}));
    std::vector<std::string> values;
    // Each entry is joined as name=value, so the single comparison checks names, values and order.
    // An empty value, such as CompanyName's, shows as a bare equals sign.
    for (int i = 0; i < version.valueCount; ++i) {
        values.push_back(std::string(version.values[i].name) + "=" + version.values[i].value);
    }
    EXPECT_EQ(values, (std::vector<std::string>{
                          "CompanyName=", "FileDescription=Marovane", "FileVersion=1, 0, 0, 1",
                          "InternalName=Marovane", "OriginalFilename=Marovane.EXE",
                          "ProductName=Marovane", "ProductVersion=1, 0, 0, 1"}));
}

TEST_F(ProgramResources, LookupsOfMissingResourcesGiveNull) {
    // Each id exists in the tables only as another kind of resource. A lookup must therefore match
    // the kind as well as the id.
    EXPECT_EQ(FindMenuResource(IDD_ABOUTBOX), nullptr);
    EXPECT_EQ(FindAccelResource(IDD_ABOUTBOX), nullptr);
    EXPECT_EQ(FindDialogResource(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(FindIconResource(IDD_ABOUTBOX), nullptr);
}

}  // namespace
