// Reading the settings file's lines: comments, blank lines, "key = value" and what is wrong with a line.
#include "core/settings_file.h"

#include "core/setting_keys.h"
#include "core/text_file.h"
#include "platform/bounded_file.h"

namespace {
const char* const spaces = " \t\r";
// A settings file is a few hundred bytes; past this it is not one.

std::string trimmed(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// One complaint, or none when the line is good or says nothing.
std::string readLine(const std::string& rawLine, const std::string& where, Settings& settings)
{
    // No value contains # or ;, so either starts a comment wherever it stands.
    const std::string line = trimmed(rawLine.substr(0, rawLine.find_first_of("#;")));
    if (line.empty()) return "";
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos)
        return where + "'" + printableText(line, longestEcho) + "' is not a 'key = value' line; it is left out";
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    const SettingKey* key = findSettingKey(name);
    if (key == nullptr) return where + printableText(name, longestEcho) + ": no such setting; it is left out";
    if (key->read(value, settings)) return "";
    resetSetting(*key, settings);
    return where + name + ": '" + printableText(value, longestEcho) + "' is not " + key->valueHint +
           "; the default, " + key->show(settings) + ", is used";
}
}  // namespace

std::vector<std::string> readSettingsText(const std::string& bytes, const std::string& fileName, Settings& chosen)
{
    const std::string shownName = printableText(fileName, std::string::npos);
    std::string content;
    if (!decodeText(bytes, content))
        return {shownName + ": not UTF-8 text, nor UTF-16 with a byte-order mark; it is not read and the defaults stand"};
    FileComplaints complaints;
    int lineNumber = 0;
    for (std::string::size_type start = 0; start < content.size();) {
        std::string::size_type end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        ++lineNumber;
        const std::string complaint = readLine(content.substr(start, end - start),
                                               shownName + ":" + std::to_string(lineNumber) + ": ", chosen);
        if (!complaint.empty()) addComplaint(complaints, complaint);
        start = end + 1;
    }
    return complaintLines(complaints, shownName);
}

std::vector<std::string> readSettingsFile(const std::string& path, Settings& chosen)
{
    const BoundedFile file = readBoundedFile(path, longestSettingsFile);
    switch (file.status) {
    case FileReadStatus::read: return readSettingsText(file.bytes, path, chosen);
    // No file, or a folder in its place, is a player who has chosen nothing.
    case FileReadStatus::missing:
    case FileReadStatus::folder: return {};
    default:
        return {printableText(path, std::string::npos) + ": " + fileReadProblem(file.status, longestSettingsFile) +
                "; it is not read and the defaults stand"};
    }
}
