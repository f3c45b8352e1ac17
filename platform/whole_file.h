// A file written as a user expects of a save, decided by what the path names
// once its links are followed. A new name or a regular file is written whole
// or not at all: the bytes go to a temporary file in the folder of the file
// the links end at, renamed into place only once every byte is written and
// the file is closed, with the old file's mode (and owner, where the process
// may set it); a link stays a link. A character device or a FIFO is written
// directly, never replaced. Any failure answers false and leaves a file at
// the path as it was; a folder, a socket, a block device, a file with other
// hard links and a file whose folder cannot hold the temporary are refused.
// SIGINT and SIGTERM wait while a temporary exists, so that they never leave
// one behind.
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
