#pragma once

// The width of the terminal on `fd` in cells; COLUMNS, else 80, when the system does not say.
int TerminalColumns(int fd);
