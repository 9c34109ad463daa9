#pragma once

// What both programs' --version say after their name and version: who holds the copyright and
// under which licence (the LICENSE file; /usr/share/doc/marovane/copyright when installed).
constexpr char kLicenseNotice[] =
    "Copyright (c) 2026 Marovane developers\n"
    "License: MIT. This is free software: you may use, change and pass it on.\n"
    "There is NO WARRANTY.\n";
