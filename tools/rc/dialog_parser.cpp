/*
 * Parses the body of a DIALOG resource into a Dialog, in three steps. First come the header
 * coordinates, then the option statements up to BEGIN, then one DialogItem for each control
 * statement inside the block. ParseDialog is the only entry point and starts reading at the
 * dialog's x position. Short control statements are looked up in a table that gives each one its
 * window class, default styles and kind of text. CONTROL names its class itself, from the three
 * known ones. Every helper returns false at the first failure, so callers only pass false upward.
 */
#include <strings.h>

#include "platform/framework/resources.h"
#include "platform/framework/window_styles.h"
#include "tools/rc/resource_parsers.h"

namespace {

// Every control gets these bits on top of its statement's defaults, and CONTROL's style is parsed
// starting from them.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;
// What a dialog is without a STYLE statement.
constexpr DWORD kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr char kButton[] = "Button";
constexpr char kEdit[] = "Edit";
constexpr char kStatic[] = "Static";
// These are the only classes CONTROL accepts; ParseControlClass stores this spelling whatever case
// the script used.
constexpr const char* kControlClasses[] = {kButton, kEdit, kStatic};

enum class TextKind {
    kNone,       // EDITTEXT has no text
    kString,     // a quoted string
    kStringOrId  // an icon's name: a string or the number of a resource
};

// A control statement other than CONTROL: its class and the styles it always has.
struct ControlStatement {
    const char* word;
    const char* className;
    DWORD defaults;
    TextKind text;
    bool sizeOptional;  // an icon takes its size from the image
};

// FindControlStatement scans this table in order. The ICON row makes the size optional, so "ICON
// name, id, x, y" parses with no cx and cy.
constexpr ControlStatement kControlStatements[] = {
    {"LTEXT", kStatic, SS_LEFT | WS_GROUP, TextKind::kString, false},
    {"CTEXT", kStatic, SS_CENTER | WS_GROUP, TextKind::kString, false},
    {"RTEXT", kStatic, SS_RIGHT | WS_GROUP, TextKind::kString, false},
    {"EDITTEXT", kEdit, WS_BORDER | WS_TABSTOP, TextKind::kNone, false},
    {"PUSHBUTTON", kButton, BS_PUSHBUTTON | WS_TABSTOP, TextKind::kString, false},
    {"DEFPUSHBUTTON", kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, TextKind::kString, false},
    {"GROUPBOX", kButton, BS_GROUPBOX, TextKind::kString, false},
    {"ICON", kStatic, SS_ICON, TextKind::kStringOrId, true},
};

// This only peeks at the token; the caller takes the keyword on a match, and a miss leaves the
// reader where it was for the error message.
const ControlStatement* FindControlStatement(TokenReader& in) {
    for (const ControlStatement& statement : kControlStatements) {
        if (in.IsWord(statement.word)) return &statement;
    }
    return nullptr;
}

bool ParseControlText(TokenReader& in, TextKind kind, std::string* text) {
    // A kStringOrId text may still be quoted. Only when the next token is not a string is a number
    // read, and it is kept as decimal text: 101 becomes "101".
    if (kind == TextKind::kString || in.Peek().kind == TokenKind::kString) {
        return in.ParseText(text);
    }
    UINT id = 0;
    if (!in.ParseUint(&id)) return false;
    *text = std::to_string(id);
    return true;
}

// Values a control or dialog may end with that the program has no use for: extended style,
// help id.
bool SkipTrailingValues(TokenReader& in) {
    // Each value is parsed for its syntax only, so a comma with no valid value after it still
    // fails.
    long long ignored = 0;
    while (in.AcceptPunct(',')) {
        if (!in.ParseValue(&ignored)) return false;
    }
    return true;
}

bool ParsePosition(TokenReader& in, int* x, int* y) {
    return in.ParseInt(x) && in.ExpectComma() && in.ParseInt(y);
}

bool ParseSize(TokenReader& in, int* cx, int* cy) {
    return in.ParseInt(cx) && in.ExpectComma() && in.ParseInt(cy);
}

// LTEXT "text", id, x, y, cx, cy [, style [, exstyle]] and its kin.
bool ParseControl(TokenReader& in, const ControlStatement& statement, DialogItem* item) {
    item->className = statement.className;
    item->style = kChildStyle | statement.defaults;
    // EDITTEXT has no text, so its first value is the id.
    if (statement.text != TextKind::kNone) {
        if (!ParseControlText(in, statement.text, &item->text) || !in.ExpectComma()) return false;
    }
    if (!in.ParseUint(&item->id) || !in.ExpectComma() || !ParsePosition(in, &item->x, &item->y)) {
        return false;
    }
    // For ICON, a missing comma ends the statement and leaves cx and cy as the DialogItem already
    // held them. Every other statement must go on to the size.
    if (statement.sizeOptional && !in.AcceptPunct(',')) return true;  // ICON "name", id, x, y
    if (!statement.sizeOptional && !in.ExpectComma()) return false;
    if (!ParseSize(in, &item->cx, &item->cy)) return false;
    // The style after the size is optional. ParseStyle gets the combined default style as its
    // starting value.
    if (in.AcceptPunct(',') && !in.ParseStyle(item->style, &item->style)) return false;
    return SkipTrailingValues(in);
}

bool ParseControlClass(TokenReader& in, std::string* className) {
    const Token& token = in.Peek();
    // Both "Button" and Button are accepted, compared without regard to case.
    if (token.kind == TokenKind::kString || token.kind == TokenKind::kIdentifier) {
        for (const char* known : kControlClasses) {
            if (strcasecmp(token.text.c_str(), known) == 0) {
                *className = known;
                in.Take();
                return true;
            }
        }
    }
    // A number, punctuation or an unknown name ends up here, and the token is not taken.
    return in.Fail("unsupported control class " + Describe(token));
}

// CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle]
bool ParseGenericControl(TokenReader& in, DialogItem* item) {
    // Unlike the short forms, CONTROL puts the class and style before the position, and the style
    // must be present.
    return ParseControlText(in, TextKind::kStringOrId, &item->text) && in.ExpectComma() &&
           in.ParseUint(&item->id) && in.ExpectComma() && ParseControlClass(in, &item->className) &&
           in.ExpectComma() && in.ParseStyle(kChildStyle, &item->style) && in.ExpectComma() &&
           ParsePosition(in, &item->x, &item->y) && in.ExpectComma() &&
           ParseSize(in, &item->cx, &item->cy) && SkipTrailingValues(in);
}

bool ParseDialogItem(TokenReader& in, std::vector<DialogItem>* items) {
    DialogItem item;
    // CONTROL is tried first, then the table; anything else inside the block is an error.
    if (in.AcceptWord("CONTROL")) {
        if (!ParseGenericControl(in, &item)) return false;
    } else if (const ControlStatement* statement = FindControlStatement(in)) {
        in.Take();
        if (!ParseControl(in, *statement, &item)) return false;
    } else {
        return in.Fail("unknown control statement " + Describe(in.Peek()));
    }
    // An item is added only after it parses fully, so a failure leaves items unchanged.
    items->push_back(item);
    return true;
}

// FONT size, "name" [, weight, italic, charset]
bool ParseFont(TokenReader& in, Dialog* dialog) {
    // Only the point size and the face name are kept; weight, italic and charset are skipped.
    return in.ParseInt(&dialog->fontSize) && in.ExpectComma() && in.ParseText(&dialog->fontName) &&
           SkipTrailingValues(in);
}

// The statements between the header and BEGIN.
bool ParseDialogStatements(TokenReader& in, Dialog* dialog) {
    bool captioned = false;
    // The default is set before the loop, so a dialog with no STYLE keeps it. A STYLE replaces it
    // outright, because that style is parsed from 0.
    dialog->style = kDefaultDialogStyle;
    // The loop also stops at the end of the script, so a missing BEGIN is left for ParseBlock to
    // meet.
    while (!in.AtBlockBegin() && !in.AtEndOfScript()) {
        long long ignored = 0;
        bool parsed = false;
        if (in.AcceptWord("STYLE")) {
            parsed = in.ParseStyle(0, &dialog->style);
        } else if (in.AcceptWord("EXSTYLE")) {
            // EXSTYLE is read and thrown away.
            parsed = in.ParseValue(&ignored);
        } else if (in.AcceptWord("CAPTION")) {
            parsed = in.ParseText(&dialog->caption);
            captioned = true;
        } else if (in.AcceptWord("FONT")) {
            parsed = ParseFont(in, dialog);
        } else if (in.AcceptWord("LANGUAGE")) {
            parsed = SkipLanguage(in);
        } else {
            return in.Fail("unknown dialog statement " + Describe(in.Peek()));
        }
        if (!parsed) return false;
    }
    // This is added after the loop, so the caption bar is set whether CAPTION comes before or
    // after STYLE.
    if (captioned) dialog->style |= WS_CAPTION;  // a caption needs its bar
    return true;
}

}  // namespace

bool ParseDialog(TokenReader& in, Dialog* dialog) {
    if (!ParsePosition(in, &dialog->x, &dialog->y) || !in.ExpectComma() ||
        !ParseSize(in, &dialog->cx, &dialog->cy) || !SkipTrailingValues(in)) {
        return false;
    }
    if (!ParseDialogStatements(in, dialog)) return false;
    // The lambda parses each control statement between BEGIN and END and appends it to
    // dialog->items.
    return in.ParseBlock([&] { return ParseDialogItem(in, &dialog->items); });
}
