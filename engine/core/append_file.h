#pragma once

#include <cstdio>
#include <string>

namespace engine {

// Opens a log-like file of the data folder for appending the way the save is opened: never
// through a symbolic link planted in its place, only a plain file of this user's, created
// (or set) owner-only (0600), and not inherited by child processes. Null with `problem` set
// (a few words) when that cannot be had.
std::FILE* openPrivateAppend(const std::string& path, std::string& problem);

}  // namespace engine
