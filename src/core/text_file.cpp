// Decoding a text file's bytes, escaping what a complaint echoes, and bounding the complaints.
#include "core/text_file.h"

#include <cstdint>

namespace {
// The length of the UTF-8 sequence at text[at] and its code point, or 0 when the bytes there are not
// UTF-8 (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8Sequence(const std::string& text, std::size_t at, std::uint32_t& codePoint)
{
    // The cast keeps bytes from 0x80 up positive where char is signed; without it the comparisons
    // and shifts below would go wrong.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    // The smallest code point that needs each length is kept to catch overlong forms: C0 80
    // decodes to 0, which is below 0x80, and is refused at the end.
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
        codePoint = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
        codePoint = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
        codePoint = first & 0x07;
    } else {
        // A continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
        return 0;
    }
    // Callers pass at below the text's size, so the subtraction cannot wrap; a sequence cut off by
    // the end of the text is refused before its missing bytes are read.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 through 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Checks nothing itself: codePoint must be at most 0x10FFFF and no surrogate, which decodeUtf16
// makes sure of before calling.
void appendUtf8(std::string& text, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | codePoint >> 6);
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | codePoint >> 12);
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | codePoint >> 18);
        text += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool decodeUtf16(const std::string& bytes, bool bigEndian, std::string& text)
{
    // Units are two bytes, so an odd count means a broken text, and unit() could read past the
    // end.
    if (bytes.size() % 2 != 0) return false;
    const auto unit = [&bytes, bigEndian](std::size_t at) {
        const unsigned first = static_cast<unsigned char>(bytes[at]);
        const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    text.clear();
    // Starts past the two-byte mark that decodeText has already matched.
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        std::uint32_t codePoint = unit(at);
        // A low surrogate is valid only after a high one, and the pair is taken together below.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            at += 2;
            if (at >= bytes.size()) return false;
            const std::uint32_t low = unit(at);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text, codePoint);
    }
    return true;
}

bool isUtf8(const std::string& text)
{
    std::uint32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Sequence(text, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

void appendEscapedByte(std::string& out, unsigned char byte)
{
    const char* const digits = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}
}  // namespace

// The mark alone picks the encoding, so UTF-16 without one goes through the UTF-8 check. Empty
// input matches no mark and gives an empty text and true. Use text only when the result is true: a
// UTF-16 failure partway leaves what was decoded up to there.
bool decodeText(const std::string& bytes, std::string& text)
{
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return decodeUtf16(bytes, false, text);
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return decodeUtf16(bytes, true, text);
    const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    text = bytes.substr(start);
    if (isUtf8(text)) return true;
    text.clear();
    return false;
}

std::string printableText(const std::string& text, std::size_t longest)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // The limit counts bytes of the input, not of the escaped output, and is tested only
        // between sequences, so no character is split: with 80, a three-byte one starting at byte
        // 79 is still copied whole. std::string::npos means no limit.
        if (at >= longest) return out + "...";
        std::uint32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, at, codePoint);
        if (length == 0) {
            appendEscapedByte(out, static_cast<unsigned char>(text[at]));
            // Moves on by a single byte, so a valid character right after a bad byte is still
            // shown as itself.
            ++at;
            continue;
        }
        const bool control = codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0) ||
                             codePoint == 0x2028 || codePoint == 0x2029;
        if (!control) {
            out.append(text, at, length);
        } else if (codePoint == '\t') {
            out += "\\t";
        } else if (codePoint == '\n') {
            out += "\\n";
        } else if (codePoint == '\r') {
            out += "\\r";
        } else {
            // Escapes the encoded bytes rather than the code point: U+0085 comes out as \xc2\x85.
            for (std::size_t i = 0; i < length; ++i) appendEscapedByte(out, static_cast<unsigned char>(text[at + i]));
        }
        at += length;
    }
    return out;
}

void addComplaint(FileComplaints& complaints, const std::string& line)
{
    // Lines arrive in file order, so the ones kept are the earliest; a twelfth complaint leaves
    // ten lines and leftOut at 2.
    if (static_cast<int>(complaints.lines.size()) < mostComplaintsPerFile)
        complaints.lines.push_back(line);
    else
        ++complaints.leftOut;
}

std::vector<std::string> complaintLines(const FileComplaints& complaints, const std::string& fileName)
{
    std::vector<std::string> lines = complaints.lines;
    if (complaints.leftOut > 0)
        lines.push_back(fileName + ": " + std::to_string(complaints.leftOut) + " more " +
                        (complaints.leftOut == 1 ? "complaint" : "complaints") + " left out");
    return lines;
}
