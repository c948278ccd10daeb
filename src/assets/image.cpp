// Reads image files and decodes them with DevIL into tightly packed 8-bit RGB, refusing bad input.
#include "assets/image.h"

#include "assets/image_header.h"
#include "assets/models_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Larger files are refused before anything is allocated for them.
constexpr std::uint64_t maxImageFileBytes = 64u << 20;
// DevIL keeps at most this many errors; draining stops there even if it misbehaves.
constexpr int errorStackLimit = 64;

RgbImage neutralImage()
{
    RgbImage image;
    image.width = 1;
    image.height = 1;
    image.pixels.reset(new unsigned char[3]{128, 128, 128});
    return image;
}

const char* errorName(ILenum error)
{
    switch (error) {
    case IL_OUT_OF_MEMORY: return "out of memory";
    case IL_ILLEGAL_FILE_VALUE: return "illegal file value";
    case IL_INVALID_FILE_HEADER: return "invalid file header";
    case IL_INVALID_VALUE: return "invalid value";
    case IL_FILE_READ_ERROR: return "file read error";
    case IL_LIB_JPEG_ERROR: return "JPEG library error";
    case IL_LIB_TIFF_ERROR: return "TIFF library error";
    default: return "error";
    }
}

// Empties DevIL's error stack (it can report success with errors pending) and names the first.
std::string drainErrors()
{
    std::string first;
    for (int i = 0; i < errorStackLimit; ++i) {
        const ILenum error = ilGetError();
        if (error == IL_NO_ERROR) {
            break;
        }
        if (first.empty()) {
            char text[64];
            std::snprintf(text, sizeof text, "DevIL %s 0x%04x", errorName(error), static_cast<unsigned>(error));
            first = text;
        }
    }
    return first;
}

// DevIL's palette conversion reads past the palette for indices it does not hold. Its 1-bit TIFF
// reader writes set bits as 255 next to a two-colour palette; those are put back to entry 1.
bool paletteIndicesInRange()
{
    if (ilGetInteger(IL_IMAGE_FORMAT) != IL_COLOUR_INDEX) {
        return true;
    }
    const ILint colours = ilGetInteger(IL_PALETTE_NUM_COLS);
    const ILint dataBytes = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    ILubyte* indices = ilGetData();
    if (ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 1 || indices == nullptr || dataBytes < 0) {
        return false;
    }
    for (ILint i = 0; i < dataBytes; ++i) {
        if (colours == 2 && indices[i] == 255) {
            indices[i] = 1;
        }
        if (indices[i] >= colours) {
            return false;
        }
    }
    return true;
}

// DevIL's own in-memory reader (ilLoadL) accepts seeks to offsets of 2 GiB and more, which turn
// negative, and then reads far outside the buffer; a file's offsets are the file's to choose. The
// bytes reach DevIL through these bounded file procedures instead.
struct MemoryFile {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

MemoryFile& memoryFile(ILHANDLE handle) { return *static_cast<MemoryFile*>(handle); }

ILHANDLE ILAPIENTRY openNothing(ILconst_string) { return nullptr; }
void ILAPIENTRY closeNothing(ILHANDLE) {}
ILboolean ILAPIENTRY memoryAtEnd(ILHANDLE handle)
{
    return memoryFile(handle).position >= memoryFile(handle).size ? IL_TRUE : IL_FALSE;
}

ILint ILAPIENTRY memoryGetc(ILHANDLE handle)
{
    MemoryFile& file = memoryFile(handle);
    return file.position < file.size ? file.data[file.position++] : IL_EOF;
}

ILint ILAPIENTRY memoryRead(void* buffer, ILuint itemSize, ILuint itemCount, ILHANDLE handle)
{
    MemoryFile& file = memoryFile(handle);
    if (buffer == nullptr || itemSize == 0 || file.position >= file.size) {
        return 0;
    }
    const std::uint64_t wanted = std::uint64_t{itemSize} * itemCount;
    const std::uint64_t available = file.size - file.position;
    const std::uint64_t items = (wanted < available ? wanted : available) / itemSize;
    const std::size_t bytes = static_cast<std::size_t>(items * itemSize);
    std::memcpy(buffer, file.data + file.position, bytes);
    file.position += bytes;
    return static_cast<ILint>(items);
}

ILint ILAPIENTRY memorySeek(ILHANDLE handle, ILint offset, ILint mode)
{
    MemoryFile& file = memoryFile(handle);
    const std::int64_t base = mode == IL_SEEK_CUR ? static_cast<std::int64_t>(file.position)
                              : mode == IL_SEEK_END ? static_cast<std::int64_t>(file.size)
                                                    : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(file.size)) {
        return -1;
    }
    file.position = static_cast<std::size_t>(target);
    return 0;
}

ILint ILAPIENTRY memoryTell(ILHANDLE handle) { return static_cast<ILint>(memoryFile(handle).position); }

ILboolean loadFromMemory(const unsigned char* data, std::size_t size, ILenum imageType)
{
    MemoryFile file{data, size, 0};
    ilSetRead(openNothing, closeNothing, memoryAtEnd, memoryGetc, memoryRead, memorySeek, memoryTell);
    const ILboolean loaded = ilLoadF(imageType, &file);
    ilResetRead();
    return loaded;
}

// Decodes the bound DevIL image from memory; an empty string means success.
std::string decodeBound(const unsigned char* data, std::size_t size, ILenum imageType, RgbImage& image)
{
    std::string problem = imageHeaderProblem(data, size, imageType);
    if (!problem.empty()) {
        return problem;
    }
    drainErrors();
    const ILboolean loaded = loadFromMemory(data, size, imageType);
    problem = drainErrors();
    if (!loaded || !problem.empty()) {
        return problem.empty() ? "DevIL cannot decode it" : problem;
    }
    const std::int64_t width = ilGetInteger(IL_IMAGE_WIDTH);
    const std::int64_t height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (width < 1 || height < 1 || width > maxImageSide || height > maxImageSide || width * height > maxImagePixels) {
        return "decoded size is absurd";
    }
    if (!paletteIndicesInRange()) {
        return "palette indices beyond the palette";
    }
    const std::size_t byteCount = static_cast<std::size_t>(width * height * 3);
    // Zero-filled first: DevIL leaves bytes undefined for pixels some files skip.
    std::shared_ptr<unsigned char[]> pixels(new unsigned char[byteCount]());
    const ILuint copied = ilCopyPixels(0, 0, 0, static_cast<ILuint>(width), static_cast<ILuint>(height), 1, IL_RGB,
                                       IL_UNSIGNED_BYTE, pixels.get());
    problem = drainErrors();
    if (copied == 0 || !problem.empty()) {
        return problem.empty() ? "DevIL cannot convert it to RGB" : problem;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels = std::move(pixels);
    return "";
}

// DevIL leaves the pixels some files skip (RLE jumps, short data) as whatever its buffers held;
// zeroed buffers make every decode of the same bytes give the same picture.
void* ILAPIENTRY zeroedAllocation(const ILsizei size) { return std::calloc(1, size); }
void ILAPIENTRY releaseAllocation(const void* block) { std::free(const_cast<void*>(block)); }

void initialiseDevil()
{
    static bool initialised = false;
    if (!initialised) {
        ilInit();
        ilSetMemory(zeroedAllocation, releaseAllocation);
        initialised = true;
    }
}

}  // namespace

bool decodeImageRgb(const unsigned char* data, std::size_t size, ILenum imageType, RgbImage& image, std::string& reason)
{
    image = neutralImage();
    if (size == 0 || size > maxImageFileBytes) {
        reason = size == 0 ? "the file is empty" : "the file is too large";
        return false;
    }
    initialiseDevil();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    RgbImage decoded;
    reason = decodeBound(data, size, imageType, decoded);
    ilDeleteImages(1, &name);
    drainErrors();
    if (!reason.empty()) {
        image.imageName = name;
        return false;
    }
    decoded.imageName = name;
    image = std::move(decoded);
    return true;
}

RgbImage readImageRgb(const char* path, ILenum imageType, bool& decoded)
{
    RgbImage image;
    std::string reason;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size < 0) {
        reason = "cannot open the image file";
    } else if (static_cast<std::uint64_t>(size) > maxImageFileBytes) {
        reason = "the file is too large";
    } else {
        std::vector<unsigned char> contents(static_cast<std::size_t>(size));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(contents.data()), size)) {
            reason = "cannot read the image file";
        } else {
            decodeImageRgb(contents.data(), contents.size(), imageType, image, reason);
        }
    }
    decoded = reason.empty();
    if (!decoded) {
        if (!image.pixels) {
            image = neutralImage();
        }
        if (!modelsFolderMissing()) std::fprintf(stderr, "%s: %s; a grey 1x1 image stands in\n", path, reason.c_str());
    }
    return image;
}

RgbImage readImageRgb(const char* path, ILenum imageType)
{
    bool decoded = false;
    return readImageRgb(path, imageType, decoded);
}
