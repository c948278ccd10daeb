// Reading the settings file's lines: comments, blank lines, "key = value" and what is wrong with a line.
#include "core/settings_file.h"

#include "core/setting_keys.h"
#include "platform/settings_location.h"

#include <cstdio>

namespace {
const char* const spaces = " \t\r";

std::string trimmed(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Editors on Windows may start the file with a byte-order mark.
std::string withoutByteOrderMark(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

// One complaint, or none when the line is good or says nothing.
std::string readLine(const std::string& rawLine, const std::string& where, Settings& settings)
{
    // No value contains # or ;, so either starts a comment wherever it stands.
    const std::string line = trimmed(rawLine.substr(0, rawLine.find_first_of("#;")));
    if (line.empty()) return "";
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos) return where + "'" + line + "' is not a 'key = value' line; it is left out";
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    const SettingKey* key = findSettingKey(name);
    if (key == nullptr) return where + name + ": no such setting; it is left out";
    if (key->read(value, settings)) return "";
    resetSetting(*key, settings);
    return where + name + ": '" + value + "' is not " + key->valueHint + "; the default, " + key->show(settings) +
           ", is used";
}
}  // namespace

std::vector<std::string> readSettingsText(const std::string& text, const std::string& fileName, Settings& settings)
{
    std::vector<std::string> complaints;
    const std::string content = withoutByteOrderMark(text);
    int lineNumber = 0;
    for (std::string::size_type start = 0; start < content.size();) {
        std::string::size_type end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        ++lineNumber;
        const std::string complaint = readLine(content.substr(start, end - start),
                                               fileName + ":" + std::to_string(lineNumber) + ": ", settings);
        if (!complaint.empty()) complaints.push_back(complaint);
        start = end + 1;
    }
    return complaints;
}

std::vector<std::string> readSettingsFile(const std::string& path, Settings& settings)
{
    std::FILE* file = path.empty() ? nullptr : openForReading(path);
    if (file == nullptr) return {};
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    // A folder opens on Linux and fails only on reading.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return {};
    return readSettingsText(text, path, settings);
}
