/*
 * Classifies a path with stat and turns system errors into phrases that complete an error line.
 * FileProblem and FolderProblem start from InspectPath's result, then open the path, because stat
 * succeeds even on an entry the process may not read. Nothing stays open, so an answer describes
 * only the moment of the check.
 */
#include "engine/core/path_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Reason(int error) {
  switch (error) {
    case ELOOP: return "is a loop of symbolic links";
    case ENOENT: return "does not exist";
    case ENOTDIR: return "does not exist (a part of the path is a file, not a folder)";
    case ENAMETOOLONG: return "has a name too long for the system";
    default: return std::string("cannot be read (") + std::strerror(error) + ")";
  }
}

}  // namespace

PathInfo InspectPath(const std::string& path) {
  PathInfo info;
  if (path.empty()) {
    info.problem = "is an empty path";
    return info;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Saved before lstat, which may overwrite errno.
    const int error = errno;
    struct stat link {};
    // stat follows links, so ENOENT can also mean a missing target; lstat sees the link itself.
    // The kind stays at its default, Missing.
    if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      info.problem = "is a symbolic link to nothing";
      return info;
    }
    // EACCES, for example, gives Broken, so PrefStore::Reload does not take an unreadable path for
    // a first start.
    info.kind = error == ENOENT || error == ENOTDIR ? PathKind::Missing : PathKind::Broken;
    info.problem = Reason(error);
    return info;
  }
  if (S_ISREG(st.st_mode))
    info.kind = PathKind::File;
  else if (S_ISDIR(st.st_mode))
    info.kind = PathKind::Folder;
  else {
    info.kind = PathKind::Other;
    info.problem = "is not a regular file (a device, a pipe or a socket)";
  }
  return info;
}

std::string FileProblem(const std::string& path) {
  PathInfo info = InspectPath(path);
  if (info.kind == PathKind::Folder) return "is a folder, not a file";
  // Missing, Broken and Other all carry a problem text, so this never returns the empty string
  // that means success.
  if (info.kind != PathKind::File) return info.problem;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  ::close(fd);
  return {};
}

std::string FolderProblem(const std::string& path) {
  PathInfo info = InspectPath(path);
  if (info.kind == PathKind::File) return "is a file, not a folder";
  if (info.kind != PathKind::Folder) return info.problem;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return Reason(errno);
  ::closedir(dir);
  return {};
}

}  // namespace engine
