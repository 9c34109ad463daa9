/*
 * Writes a C++ source file from a ResourceScript. Each kind's item arrays come first, named after
 * the resource id (kMenuItems128). A table of that kind follows and points at them, all inside an
 * anonymous namespace. kProgramResources comes after that namespace and points at each kind's
 * table. Empty lists get no array and are written as nullptr, 0, so every array that is named is
 * also defined. Every text goes through CppString.
 */
#include "tools/rc/table_writer.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace {

constexpr char kIndent[] = "    ";

// The u suffix makes every value an unsigned literal; an id of -1 that ParseUint wrapped prints as
// 4294967295u.
std::string Unsigned(unsigned value) { return std::to_string(value) + "u"; }

std::string Hex(unsigned value) {
    char text[16];
    // Large enough for any value up to 0xFFFFFFFF: "0x", eight digits, "u" and the terminator.
    std::snprintf(text, sizeof text, "0x%Xu", value);
    return text;
}

// A pointer and count field pair, null for an empty list (C++ has no empty arrays).
std::string ListFields(const std::string& name, size_t count) {
    // Example: ("kIcons", 2) gives "kIcons, 2"; a count of 0 gives "nullptr, 0".
    return count == 0 ? "nullptr, 0" : name + ", " + std::to_string(count);
}

void WriteMenus(std::ostream& out, const std::vector<Menu>& menus) {
    for (const Menu& menu : menus) {
        // No array for an empty menu, matching the nullptr that ListFields writes for it.
        if (menu.items.empty()) continue;
        // Array names stay unique because ParseResource rejects a repeated id within a kind.
        out << "const ResMenuItem kMenuItems" << menu.id << "[] = {\n";
        for (const MenuItem& item : menu.items) {
            out << kIndent << "{" << item.depth << ", " << Hex(item.flags) << ", "
                << Unsigned(item.id) << ", " << CppString(item.text) << "},\n";
        }
        out << "};\n\n";
    }
    // With no menus, kMenus is not written at all; kProgramResources then names nullptr for it.
    if (menus.empty()) return;
    out << "const ResMenu kMenus[] = {\n";
    for (const Menu& menu : menus) {
        out << kIndent << "{" << Unsigned(menu.id) << ", "
            << ListFields("kMenuItems" + std::to_string(menu.id), menu.items.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteAccelTables(std::ostream& out, const std::vector<AccelTable>& tables) {
    for (const AccelTable& table : tables) {
        if (table.items.empty()) continue;
        out << "const ResAccel kAccels" << table.id << "[] = {\n";
        for (const Accel& accel : table.items) {
            out << kIndent << "{" << Hex(accel.flags) << ", " << Hex(accel.key) << ", "
                << Unsigned(accel.id) << "},\n";
        }
        out << "};\n\n";
    }
    if (tables.empty()) return;
    out << "const ResAccelTable kAccelTables[] = {\n";
    for (const AccelTable& table : tables) {
        out << kIndent << "{" << Unsigned(table.id) << ", "
            << ListFields("kAccels" + std::to_string(table.id), table.items.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteDialogItems(std::ostream& out, const Dialog& dialog) {
    out << "const ResDialogItem kDialogItems" << dialog.id << "[] = {\n";
    for (const DialogItem& item : dialog.items) {
        out << kIndent << "{" << CppString(item.className) << ", " << CppString(item.text) << ", "
            << Unsigned(item.id) << ", " << Hex(item.style) << ", " << item.x << ", " << item.y
            << ", " << item.cx << ", " << item.cy << "},\n";
    }
    out << "};\n\n";
}

void WriteDialogs(std::ostream& out, const std::vector<Dialog>& dialogs) {
    for (const Dialog& dialog : dialogs) {
        // Same rule as menus: an array only for a dialog that has items.
        if (!dialog.items.empty()) WriteDialogItems(out, dialog);
    }
    if (dialogs.empty()) return;
    out << "const ResDialog kDialogs[] = {\n";
    for (const Dialog& dialog : dialogs) {
        out << kIndent << "{" << Unsigned(dialog.id) << ", " << Hex(dialog.style) << ", "
            << dialog.x << ", " << dialog.y << ", " << dialog.cx << ", " << dialog.cy << ", "
            << CppString(dialog.caption) << ", " << dialog.fontSize << ", "
            << CppString(dialog.fontName) << ", "
            << ListFields("kDialogItems" + std::to_string(dialog.id), dialog.items.size())
            << "},\n";
    }
    out << "};\n\n";
}

void WriteStrings(std::ostream& out, const std::vector<StringEntry>& strings) {
    // Written in the id order that ParseScript sorted them into.
    if (strings.empty()) return;
    out << "const ResString kStrings[] = {\n";
    for (const StringEntry& entry : strings) {
        out << kIndent << "{" << Unsigned(entry.id) << ", " << CppString(entry.text) << "},\n";
    }
    out << "};\n\n";
}

void WriteIcons(std::ostream& out, const std::vector<Icon>& icons) {
    for (const Icon& icon : icons) {
        // An icon with no rows gets no array and is written as nullptr, 0.
        if (icon.rows.empty()) continue;
        out << "const char* const kIconRows" << icon.id << "[] = {\n";
        for (const std::string& row : icon.rows) out << kIndent << CppString(row) << ",\n";
        out << "};\n\n";
    }
    if (icons.empty()) return;
    out << "const ResIcon kIcons[] = {\n";
    for (const Icon& icon : icons) {
        out << kIndent << "{" << Unsigned(icon.id) << ", "
            << ListFields("kIconRows" + std::to_string(icon.id), icon.rows.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteVersionValues(std::ostream& out, const Version& version) {
    // The version numbers themselves go inline in kProgramResources; only the name/value pairs
    // need an array.
    if (version.values.empty()) return;
    out << "const ResVersionValue kVersionValues[] = {\n";
    for (const VersionValue& value : version.values) {
        out << kIndent << "{" << CppString(value.name) << ", " << CppString(value.value) << "},\n";
    }
    out << "};\n\n";
}

std::string VersionNumber(const unsigned (&parts)[4]) {
    return "{" + Unsigned(parts[0]) + ", " + Unsigned(parts[1]) + ", " + Unsigned(parts[2]) + ", " +
           Unsigned(parts[3]) + "}";
}

void WriteResourceTables(std::ostream& out, const ResourceScript& script) {
    // Declaring it extern first gives the const object external linkage, which a namespace-scope
    // const otherwise lacks.
    out << "extern const ResourceTables kProgramResources;\n"
        << "const ResourceTables kProgramResources = {\n"
        << kIndent << ListFields("kMenus", script.menus.size()) << ",\n"
        << kIndent << ListFields("kAccelTables", script.accelTables.size()) << ",\n"
        << kIndent << ListFields("kDialogs", script.dialogs.size()) << ",\n"
        << kIndent << ListFields("kStrings", script.strings.size()) << ",\n"
        << kIndent << ListFields("kIcons", script.icons.size()) << ",\n"
        << kIndent << "{" << VersionNumber(script.version.fileVersion) << ", "
        << VersionNumber(script.version.productVersion) << ", "
        << ListFields("kVersionValues", script.version.values.size()) << "},\n"
        << "};\n";
}

}  // namespace

std::string CppString(const std::string& bytes) {
    std::string literal = "\"";
    // In a C++ literal \x takes every hex digit that follows, so a printable hex digit right after
    // an escape would join it.
    bool afterHexEscape = false;  // a hex digit here would extend the escape
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Printable means 0x20 through 0x7E; every other byte except newline and tab becomes a hex
        // escape.
        const bool printable = byte >= 0x20 && byte < 0x7F;
        // Closing and reopening the literal ends the escape. Example: bytes 0x82 then 'A' give
        // "\x82" "A" rather than "\x82A".
        if (afterHexEscape && printable && std::isxdigit(byte)) literal += "\" \"";
        afterHexEscape = false;
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c == '\t') {
            literal += "\\t";
        } else if (printable) {
            literal += c;
        } else {
            char escape[8];
            // Two uppercase hex digits per byte, so 0x82 becomes \x82; the buffer holds those four
            // characters and the terminator.
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            literal += escape;
            afterHexEscape = true;
        }
    }
    return literal + "\"";
}

// Each array is written before the table that points at it, and all of them before
// kProgramResources.
std::string WriteTables(const ResourceScript& script, const std::string& source) {
    std::ostringstream out;
    out << "// Generated by marovane-rc from " << source << ": edit the script, not this file.\n"
        << "#include \"platform/framework/resources.h\"\n\n"
        << "namespace {\n\n";
    WriteMenus(out, script.menus);
    WriteAccelTables(out, script.accelTables);
    WriteDialogs(out, script.dialogs);
    WriteStrings(out, script.strings);
    WriteIcons(out, script.icons);
    WriteVersionValues(out, script.version);
    out << "}  // namespace\n\n";
    WriteResourceTables(out, script);
    return out.str();
}
