// A file written whole or not at all: the bytes go to a temporary file in the
// target's folder, which is renamed into place only once every byte is
// written and the file is closed. Any failure answers false, removes the
// temporary file and leaves a file already at the path as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the bytes reach the file: as write(2), the count written or -1 with
// errno set. Tests put in one that fails part way.
using FileWriter = long (*)(int fd, const void* data, std::size_t size);
long systemWrite(int fd, const void* data, std::size_t size);

bool writeWholeFile(const std::string& path, std::string_view bytes,
                    FileWriter writeSome = systemWrite);
