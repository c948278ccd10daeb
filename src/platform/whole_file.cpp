// Reading an open file to its end, the same with every C library.
#include "platform/whole_file.h"

bool readToEndAndClose(std::FILE* file, std::string& text)
{
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}
