/*
 * Keeps a map from sections to name/value maps, read from and written to an INI-style text file.
 * Getters look up the map with a fallback, setters create sections and names as needed, and
 * nothing reaches the disk until Save. Save writes sections and names in the map's sorted order,
 * not in the order the file had.
 */
#include "platform/system/profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void Profile::Load(const std::string& path) {
    sections_.clear();
    std::ifstream file(path, std::ios::binary);
    std::string section;
    for (std::string line; std::getline(file, line);) {
        // Strips the CR of a CRLF line, so section names and values don't keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        // Lines with neither brackets nor '=' are skipped. Pairs before any header go to the
        // section named "". A repeated name keeps its last value, and no whitespace is trimmed.
        if (equals != std::string::npos)
            sections_[section][line.substr(0, equals)] = line.substr(equals + 1);
    }
}

bool Profile::Save(const std::string& path) const {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const auto& [section, values] : sections_) {
        file << '[' << section << "]\n";
        for (const auto& [name, value] : values) file << name << '=' << value << '\n';
    }
    file.close();
    return !file.fail();
}

std::string Profile::GetString(const std::string& section, const std::string& name,
                               const std::string& fallback) const {
    const auto s = sections_.find(section);
    if (s == sections_.end()) return fallback;
    const auto v = s->second.find(name);
    return v == s->second.end() ? fallback : v->second;
}

int Profile::GetInt(const std::string& section, const std::string& name, int fallback) const {
    const std::string text = GetString(section, name);
    // Only an absent or empty value gives the fallback; text atoi cannot read gives 0, and "12abc"
    // gives 12.
    return text.empty() ? fallback : std::atoi(text.c_str());
}

void Profile::SetString(const std::string& section, const std::string& name,
                        const std::string& value) {
    sections_[section][name] = value;
}

void Profile::SetInt(const std::string& section, const std::string& name, int value) {
    SetString(section, name, std::to_string(value));
}

std::string ProfilePath(const std::string& registryKey, const std::string& appName) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base = config != nullptr && config[0] != '\0'
                           ? config
                           : std::string(home != nullptr ? home : ".") + "/.config";
    return base + "/" + registryKey + "/" + appName + "/profile.ini";
}
