#pragma once

#include <string>
#include <vector>

// The code tables that come with the program, in the order to try them: the copy installed
// with the running executable (<its folder>/../share/marovane/CodeTable.txt, wherever the
// installation was put), then the source tree's data/CodeTable.txt, but only for a program
// that runs from its build tree.
std::vector<std::string> BundledCodeTables();
