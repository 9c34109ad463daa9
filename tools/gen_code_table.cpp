// Writes data/CodeTable.txt: gen_code_table OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/code_table_generator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_code_table OUTPUT\n");
        // Returns 2 for a usage mistake and 1 for a failed build or write.
        return 2;
    }
    std::string table;
    std::string error;
    if (!GenerateCodeTable(&table, &error)) {
        std::fprintf(stderr, "gen_code_table: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << table;
    // The stream is closed before it is checked, so a failure while flushing also shows in its
    // state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "gen_code_table: cannot write %s\n", argv[1]);
        return 1;
    }
    // Every record is exactly twelve characters long, so the table's size divided by 12 is the
    // count.
    std::fprintf(stderr, "gen_code_table: %zu records written to %s\n", table.size() / 12, argv[1]);
    return 0;
}
