// Writing changed settings into the player's file line by line, leaving every other line alone.
#include "core/settings_save.h"

#include "core/setting_keys.h"
#include "platform/file_replace.h"
#include "platform/settings_location.h"
#include "core/settings_file.h"
#include "core/text_file.h"
#include "platform/bounded_file.h"

#include <algorithm>
#include <cstring>

namespace {
const char* const spaces = " \t\r";
const char* const byteOrderMark = "\xEF\xBB\xBF";

// Where a "key = value" line keeps its value: the text between the '=' and a comment or the line's
// end, without the spaces around it. False for comments, blank and other lines.
bool findValue(const std::string& line, std::string& key, std::string::size_type& valueStart,
               std::string::size_type& valueEnd)
{
    // No value contains # or ;, so either starts a comment, as when the file is read.
    const std::string::size_type content = std::min(line.find_first_of("#;"), line.size());
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos || equals >= content) return false;
    const std::string::size_type keyStart = line.find_first_not_of(spaces);
    const std::string::size_type keyEnd = line.find_last_not_of(spaces, equals == 0 ? 0 : equals - 1);
    if (keyStart >= equals || keyEnd == std::string::npos || keyEnd < keyStart) return false;
    key = line.substr(keyStart, keyEnd - keyStart + 1);
    valueStart = equals + 1;
    while (valueStart < content && std::strchr(spaces, line[valueStart]) != nullptr) ++valueStart;
    valueEnd = content;
    while (valueEnd > valueStart && std::strchr(spaces, line[valueEnd - 1]) != nullptr) --valueEnd;
    return true;
}

// The line with its value replaced; a line with no value gets one after a space.
std::string withValue(const std::string& line, std::string::size_type start, std::string::size_type end,
                      const std::string& value)
{
    std::string text = value;
    if (start == end) {
        if (start == 0 || line[start - 1] == '=') text = " " + text;
        if (end < line.size() && line[end] != '\r') text += " ";
    }
    return line.substr(0, start) + text + line.substr(end);
}

// The file's text as the game reads it: true with its text (empty when there is no file), false when
// it cannot be read or is not text, so saving would write over what the game cannot show.
bool readCurrentText(const std::string& path, std::string& text)
{
    const BoundedFile file = readBoundedFile(path, longestSettingsFile);
    if (file.status == FileReadStatus::missing) return true;
    if (file.status != FileReadStatus::read || !decodeText(file.bytes, text)) return false;
    // UTF-8 is changed as it stands, its mark kept; UTF-16 is written back as its UTF-8 text.
    if (file.bytes.compare(0, 3, byteOrderMark) == 0) text = file.bytes;
    return true;
}
}  // namespace

std::string settingsTextWithChanges(const std::string& text, const std::vector<std::string>& keys,
                                    const Settings& chosen)
{
    const bool marked = text.compare(0, 3, byteOrderMark) == 0;
    const std::string content = marked ? text.substr(3) : text;
    const bool crlf = content.find("\r\n") != std::string::npos;
    std::vector<bool> written(keys.size(), false);
    std::string result = marked ? byteOrderMark : "";
    for (std::string::size_type start = 0; start < content.size();) {
        std::string::size_type end = content.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = content.size();
        std::string line = content.substr(start, end - start);
        std::string key;
        std::string::size_type valueStart = 0;
        std::string::size_type valueEnd = 0;
        if (findValue(line, key, valueStart, valueEnd)) {
            const auto found = std::find(keys.begin(), keys.end(), key);
            const SettingKey* setting = findSettingKey(key);
            if (found != keys.end() && setting != nullptr) {
                line = withValue(line, valueStart, valueEnd, setting->show(chosen));
                written[static_cast<std::size_t>(found - keys.begin())] = true;
            }
        }
        result += line;
        if (!lastLine) result += "\n";
        start = end + 1;
    }
    const char* const lineEnd = crlf ? "\r\n" : "\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SettingKey* setting = findSettingKey(keys[i]);
        if (written[i] || setting == nullptr) continue;
        if (!result.empty() && result.back() != '\n' && result != byteOrderMark) result += lineEnd;
        result += keys[i] + " = " + setting->show(chosen) + lineEnd;
    }
    return result;
}

std::string saveSettingsFile(const std::string& path, const std::vector<std::string>& keys,
                             const Settings& chosen, bool refusedAtStart)
{
    if (keys.empty()) return "";
    if (path.empty()) return "settings not saved: this system names no folder for them";
    if (refusedAtStart) return "settings not saved: " + path + " was not read at start, so it is left as it is";
    std::string text;
    if (!readCurrentText(path, text))
        return "settings not saved: " + path + " cannot be read, so it is left as it is";
    const std::string problem = replaceFile(path, settingsTextWithChanges(text, keys, chosen));
    if (!problem.empty()) return "settings not saved: " + problem;
    return "";
}
