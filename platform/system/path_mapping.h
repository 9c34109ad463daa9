#pragma once

#include <string>

// Turns a file name of the original platform, a CP932 byte string such as
// "c:\InetPub\wwwroot\velmora\access_log", into a path of this system:
// - the name is converted to the locale's encoding first, so a trail byte 0x5C inside a
//   double-byte character is never taken for a separator; then every "\" becomes "/";
// - a drive prefix "x:" maps to the directory in the environment variable MAROVANE_DRIVE_X
//   (the letter in upper case), or to "/" when it is unset;
// - a POSIX path ("/var/log/nginx/access.log", "logs/a.log") passes unchanged;
// - each component that does not exist as written is matched ignoring ASCII case, as the
//   original platform's names are (InetPub and inetpub are one folder); when nothing matches,
//   the component keeps the case given, so a new file is created as the user typed it.
// Returns false when the name cannot be converted to the locale's encoding.
bool MapPath(const char* cp932Name, std::string* path);
