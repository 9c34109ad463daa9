#pragma once

#include <gtest/gtest.h>

#include "decode/code_table.h"
#include "run/code_table_loader.h"

// The shipped code table, loaded once for the test program.
inline const CodeTable& ShippedCodeTable() {
    static const CodeTableOwner table = [] {
        CodeTableOwner loaded = NewCodeTable();
        TableLoadDetails details;
        EXPECT_EQ(LoadCodeTable(MAROVANE_CODE_TABLE, loaded.get(), &details), TableLoad::kLoaded);
        return loaded;
    }();
    return *table;
}
