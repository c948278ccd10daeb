// The player's text files (the settings file; kept games, bests and saved settings alike): their
// bytes as text, and the complaints about them kept few, printable and one line each. The bytes
// themselves come from readBoundedFile (platform/bounded_file.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The bytes as UTF-8 text: UTF-8 with or without its byte-order mark, or UTF-16 little- or big-endian
// with its byte-order mark (what a Windows editor saves as "Unicode"); the mark is left out. False
// for anything else: other encodings are refused as a whole rather than read as garbled lines.
bool decodeText(const std::string& bytes, std::string& text);

// The text as it may stand inside a one-line complaint: tab, line feed and carriage return as \t, \n
// and \r, every other control character (NUL, DEL, the C1 codes, the line and paragraph separators)
// and every byte that is not UTF-8 as \xNN; after longest bytes of the text, "...".
std::string printableText(const std::string& text, std::size_t longest);
// How much of a file's text a complaint echoes.
constexpr std::size_t longestEcho = 80;

// The complaints about one file: the first few kept, the rest only counted.
struct FileComplaints {
    std::vector<std::string> lines;
    int leftOut = 0;
};
constexpr int mostComplaintsPerFile = 10;
void addComplaint(FileComplaints& complaints, const std::string& line);
// The kept lines, then, when some were left out, one line naming the file with their count.
std::vector<std::string> complaintLines(const FileComplaints& complaints, const std::string& fileName);
