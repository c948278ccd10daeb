// The mesh type's construction, copying and its word-based OBJ reader.
#include "assets/obj_struct.h"
#include "assets/models_folder.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <string>

namespace Wavorin {

namespace {

// How far "discard the rest of the line" reaches.
constexpr std::streamsize restOfLineLimit = 10000;
// Keeps error lines short when the offending word is huge.
constexpr std::size_t quotedWordLimit = 32;

void discardRestOfLine(std::istream& in) { in.ignore(restOfLineLimit, '\n'); }

// atoi semantics (optional sign, leading digits, anything else gives 0), but saturating instead of
// overflowing, so a huge number stays a harmless out-of-range index.
int cornerNumber(const std::string& field)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
        negative = field[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
        value = value * 10 + (field[at] - '0');
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Splits "p/t/n" into at most three numbers; a missing or empty field stays -1.
void readCorner(const std::string& word, int numbers[3])
{
    numbers[0] = numbers[1] = numbers[2] = -1;
    std::size_t fieldStart = 0;
    for (int field = 0; field < 3 && fieldStart <= word.size(); ++field) {
        std::size_t slash = word.find('/', fieldStart);
        std::size_t fieldEnd = slash == std::string::npos ? word.size() : slash;
        if (fieldEnd > fieldStart) {
            numbers[field] = cornerNumber(word.substr(fieldStart, fieldEnd - fieldStart));
        }
        if (slash == std::string::npos) {
            break;
        }
        fieldStart = slash + 1;
    }
}

// Reads count floats and appends them all, or nothing when one cannot be read.
bool readFloats(std::istream& in, int count, std::vector<float>& target)
{
    float values[3];
    for (int i = 0; i < count; ++i) {
        if (!(in >> values[i])) {
            return false;
        }
    }
    target.insert(target.end(), values, values + count);
    return true;
}

std::string quoted(std::string word)
{
    if (word.size() > quotedWordLimit) {
        word.resize(quotedWordLimit);
        word += "...";
    }
    return "\"" + word + "\"";
}

// Describes where a number failed: the word that stands there, or the end of the file.
std::string unreadableNumber(std::istream& in, const std::string& lineWord)
{
    std::string reason = "cannot read a number on a " + quoted(lineWord) + " line";
    if (in.eof()) {
        return reason + " (end of file)";
    }
    in.clear();
    std::string found;
    in >> found;
    return reason + " at " + quoted(found);
}

}  // namespace

ObjStruct::ObjStruct() = default;

ObjStruct::ObjStruct(const char* objPath) { loadObj(objPath); }

ObjStruct::ObjStruct(const ObjStruct&) = default;

ObjStruct& ObjStruct::operator=(const ObjStruct&) = default;

// The pixel block and texture name are shared with other copies, so only the arrays go.
ObjStruct::~ObjStruct() = default;

bool ObjStruct::loadObj(const char* objPath)
{
    std::ifstream in(objPath);
    if (!in) {
        texturePath = "-";
        if (!modelsFolderMissing()) std::fprintf(stderr, "%s: cannot open the mesh file\n", objPath);
        return false;
    }
    return loadObj(in, objPath);
}

bool ObjStruct::loadObj(std::istream& in, const char* sourceName)
{
    texturePath = "-";
    std::string word;
    std::string reason;
    while (reason.empty() && in >> word) {
        if (word[0] == 'f') {
            std::string corners[3];
            if (!(in >> corners[0] >> corners[1] >> corners[2])) {
                reason = "a face ends before its third corner";
                break;
            }
            for (const std::string& corner : corners) {
                int numbers[3];
                readCorner(corner, numbers);
                vertexIndices.push_back(numbers[0]);
                normalIndices.push_back(numbers[2]);
                texCoordIndices.push_back(numbers[1]);
            }
        } else if (word[0] == 'v') {
            const char kind = word.size() > 1 ? word[1] : ' ';
            const bool read = kind == 'n'   ? readFloats(in, 3, normals)
                              : kind == 't' ? readFloats(in, 2, texCoords)
                                            : readFloats(in, 3, vertices);
            if (!read) {
                reason = unreadableNumber(in, word);
                break;
            }
        }
        discardRestOfLine(in);
    }
    if (reason.empty() && in.bad()) {
        reason = "the file cannot be read";
    }
    if (!reason.empty()) {
        std::fprintf(stderr, "%s: %s; the mesh keeps what was read before\n", sourceName, reason.c_str());
        return false;
    }
    return true;
}

}  // namespace Wavorin
