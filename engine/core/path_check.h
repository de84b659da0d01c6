#pragma once
// What is at a path the game is about to read, asked without ever throwing. std::filesystem's
// plain calls throw on a loop of symbolic links, a name too long or a folder that cannot be
// searched; every place that looks at a path from outside (assets, the data folder, the command
// line) asks here instead and gets one sentence to put in its error line.
#include <string>

namespace engine {

enum class PathKind {
  Missing,  // nothing there (a dangling link counts as missing)
  File,     // a regular file (through links)
  Folder,   // a folder (through links)
  Other,    // a device, a pipe, a socket
  Broken,   // something is there but cannot be looked at: a link loop, no permission, …
};

struct PathInfo {
  PathKind kind = PathKind::Missing;
  // Empty for File and Folder; otherwise what is wrong, ready to follow the path in a message:
  // "does not exist", "is a loop of symbolic links", "cannot be read (Permission denied)".
  std::string problem;
};

PathInfo InspectPath(const std::string& path);

// Empty when `path` is a regular file that can be opened for reading; otherwise what is wrong
// ("is a folder, not a file", "is a loop of symbolic links", …).
std::string FileProblem(const std::string& path);
// Empty when `path` is a folder whose entries can be listed; otherwise what is wrong.
std::string FolderProblem(const std::string& path);

}  // namespace engine
