// Little-endian byte output and whole-file writing.
#include "file_bytes.h"

#include <cstdio>
#include <stdexcept>

// Values are appended least significant byte first to a caller's vector, so a whole file takes
// shape in memory before writeFile puts it on disk.
void putLe16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void putLe32(std::vector<uint8_t>& out, unsigned v) {
    putLe16(out, v & 0xffff);
    putLe16(out, v >> 16);
}

void writeFile(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    // Closing comes first so the handle is released even after a short write; its result counts
    // because buffered bytes may reach the disk only here.
    if (std::fclose(out) != 0 || written != bytes.size()) throw std::runtime_error("cannot finish " + path);
}
