#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Crash-safe, owner-only file access for saved data.

// Where a write stops early; tests use it to stand in for a crash.
enum class AtomicWriteStop { Never, BeforeRename };

// Replaces `path` with `contents` so that a crash at any moment leaves either the old file
// or the new one, whole: a temporary file in the same folder is written, flushed to disk,
// renamed over the old file, and the folder is flushed. The file gets mode 0600 (owner
// only). False with `error` set (a short sentence naming the step and the system error)
// when a step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string& error, AtomicWriteStop stop = AtomicWriteStop::Never);

// The name prefix of the temporary files writeFileAtomically leaves behind only if the
// process dies mid-write; removeStaleTempFiles clears them.
std::string atomicTempPrefix(const std::filesystem::path& path);
void removeStaleTempFiles(const std::filesystem::path& path);

// Writes a file that must not exist yet (mode 0600) and flushes it to disk. False with
// `exists` set when the name is taken, or with `error` set when writing fails.
bool writeNewPrivateFile(const std::filesystem::path& path, std::string_view contents, bool& exists,
                         std::string& error);

// Creates `folder` and any missing parents with mode 0700. True if it exists as a folder
// afterwards; otherwise false with `error` set.
bool createPrivateFolder(const std::filesystem::path& folder, std::string& error);

// What readWholeFile found.
enum class ReadResult { Read, Missing, TooLarge, Failed };

// Reads a whole file of at most `longest` bytes, never through a link. Missing when there is
// no such file, TooLarge (nothing read) when it is longer, Failed with `error` set when it
// exists but cannot be read.
ReadResult readWholeFile(const std::filesystem::path& path, std::string& contents,
                         std::string& error, std::size_t longest);

// What readLines did besides handing over the lines.
struct LinesRead {
  // Lines longer than the longest allowed, skipped whole.
  std::size_t longLines = 0;
  // Whether the file is longer than allowed; nothing past the limit was read.
  bool cut = false;
};

// Reads a plain file line by line, never through a link and in memory of one line at most:
// each line of at most `longestLine` bytes (without its newline) goes to `take`, longer ones
// are skipped and counted, and reading stops after `longestFile` bytes (a line cut there is
// dropped). Missing when there is no such file; Failed with `error` set when it is no plain
// file or cannot be read (the lines handed over until then stand).
ReadResult readLines(const std::filesystem::path& path, std::size_t longestLine,
                     std::uintmax_t longestFile, const std::function<void(std::string_view)>& take,
                     LinesRead& read, std::string& error);

// The system calls the save path makes, so tests can fail any one of them.
enum class FileCall {
  CreateFolder,
  CreateTemp,
  SetMode,
  Write,
  Flush,
  Close,
  Rename,
  OpenFolder,
  FlushFolder,
  Open,
  Read,
};
// For tests: asked before each call; 0 lets it run, an errno fails it with that error.
using FileFaultHook = std::function<int(FileCall)>;
void setFileFaultHookForTests(FileFaultHook hook);

}  // namespace engine
