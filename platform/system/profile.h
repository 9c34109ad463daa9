#pragma once

#include <map>
#include <string>

// The application's profile: named sections of named values, kept in a text file of
// "[Section]" and "Name=Value" lines, as the framework keeps its standard settings (the
// recent-file list) between program starts.
class Profile {
  public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    void Load(const std::string& path);
    // Writes the file, creating its folders. False on failure.
    bool Save(const std::string& path) const;

    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& fallback = "") const;
    int GetInt(const std::string& section, const std::string& name, int fallback) const;
    void SetString(const std::string& section, const std::string& name, const std::string& value);
    void SetInt(const std::string& section, const std::string& name, int value);

  private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The profile file of an application registered under a key:
// $XDG_CONFIG_HOME (or ~/.config) / key / application / "profile.ini".
std::string ProfilePath(const std::string& registryKey, const std::string& appName);
