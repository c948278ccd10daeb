// Little-endian byte output and whole-file writing, shared by the image and sound writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void putLe16(std::vector<uint8_t>& out, unsigned v);
void putLe32(std::vector<uint8_t>& out, unsigned v);
void writeFile(const std::vector<uint8_t>& bytes, const std::string& path);
