// WriteFileBytes. On Windows it is QSaveFile's road. On POSIX systems the
// same road is walked with the system's calls, because QSaveFile cannot
// take it everywhere: a name is the system's bytes, which a QString does not
// hold when they are not UTF-8; its temporary name is the target's and
// seven more bytes, too long beside a name of 249 bytes or more; it replaces
// a FIFO or a device instead of writing to it; and it syncs neither the
// file's folder after the rename nor, before it, a file it replaces.
#include "files/file_writing.h"

#ifdef _WIN32

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace {

// The system's reason, as the POSIX road gives it: without a full stop of
// its own, since the caller's sentence goes on.
std::string Reason(const QString& text) {
  std::string reason = text.toStdString();
  if (reason.ends_with('.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace

bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string& error,
                    const WriteCancel& cancelled) {
  const QString name = QString::fromStdString(path);
  // QSaveFile would say so with the whole name once more.
  if (const QFileInfo old(name); old.exists() && old.isFile() && !old.isWritable()) {
    error = "the file is write-protected";
    return false;
  }
  QSaveFile file(name);
  const auto fail = [&](const QString& reason) {
    error = Reason(reason);
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) {
    return fail(file.errorString());
  }
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    return fail(file.errorString());
  }
  if (cancelled && cancelled()) {
    return fail(QStringLiteral("cancelled"));
  }
  if (!file.commit()) {
    error = Reason(file.errorString());
    return false;
  }
  return true;
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "sysinfo/descriptor_write.h"

namespace {

// A link's target, read relative to the link's folder.
bool ReadLink(std::string& path) {
  std::string target(4096, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length < 0) {
    return false;
  }
  if (static_cast<std::size_t>(length) >= target.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  path = target.starts_with('/') || slash == std::string::npos ? target
                                                               : path.substr(0, slash + 1) + target;
  return true;
}

// The file a name stands for: links followed, as far as they lead, so that
// a link stays a link and its target gets the new bytes. A dangling link
// leads to the name a new file is to have.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return true;
    }
    if (!ReadLink(path)) {
      return false;
    }
  }
  errno = ELOOP;
  return false;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(fd, at, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// A FIFO, a terminal or another device is written as it is: its reader
// waits for these bytes, and a file in its place would never reach it. A
// reader that never comes, or stops taking bytes, does not hold the program
// for good, and a signal ends the wait.
bool WriteDirectly(const std::string& path, std::string_view bytes, std::string& error,
                   const WriteCancel& cancelled) {
  DescriptorWrite outcome = DescriptorWrite::kWritten;
  int code = 0;
  const int fd = OpenForWriting(path.c_str(), cancelled, outcome, code);
  if (fd >= 0) {
    outcome = WriteToDescriptor(fd, bytes.data(), bytes.size(), cancelled, code);
    if (close(fd) != 0 && outcome == DescriptorWrite::kWritten) {
      outcome = DescriptorWrite::kFailed;
      code = errno;
    }
  }
  switch (outcome) {
    case DescriptorWrite::kWritten:
      return true;
    case DescriptorWrite::kCancelled:
      error = "cancelled";
      return false;
    case DescriptorWrite::kStalled:
      error = "nothing read it for " + std::to_string(kStalledWriteSeconds) + " seconds";
      return false;
    case DescriptorWrite::kFailed:
      break;
  }
  error = std::strerror(code);
  return false;
}

// A new file beside the target with a short name of its own, made with the
// permissions that the umask leaves of 0666, as any new file gets them.
int CreateTemporary(const std::string& folder, std::string& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "/.velgora-";
    for (int i = 0; i < 8; ++i) {
      name += kLetters[letter(random)];
    }
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

}  // namespace

bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string& error,
                    const WriteCancel& cancelled) {
  // What the name leads to, whatever links lie on the way: a special file
  // (/dev/stdout among them, whose link names no path) is written as it is.
  struct stat old {};
  int code = 0;
  if (path.empty()) {
    code = ENOENT;
  } else if (stat(path.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      code = EISDIR;
    } else if (!S_ISREG(old.st_mode)) {
      return WriteDirectly(path, bytes, error, cancelled);
    }
  } else if (errno != ENOENT) {
    code = errno;
  }
  std::string target = path;
  if (code == 0 && !FollowLinks(target)) {
    code = errno;
  }
  if (code != 0) {
    error = std::strerror(code);
    return false;
  }
  const bool replaces = old.st_mode != 0;
  // The folder's permissions would let the rename replace a file that its
  // own forbid to write; root, whom access() lets write anything, is held
  // back by the file's mode as well.
  // A read-only file system is said as such, for a file there as for a new
  // one.
  if (replaces && access(target.c_str(), W_OK) != 0 && errno == EROFS) {
    error = std::strerror(EROFS);
    return false;
  }
  if (replaces && (access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
    error = "the file is write-protected";
    return false;
  }

  const std::string folder = FolderOf(target);
  std::string temporary;
  const int fd = CreateTemporary(folder, temporary);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const auto fail = [&](const std::string& reason) {
    error = reason;
    close(fd);
    unlink(temporary.c_str());
    return false;
  };
  // The replaced file's permissions stay, as QSaveFile keeps them; its owner
  // and its other hard links do not come along.
  if (replaces && fchmod(fd, old.st_mode & 07777) != 0) {
    return fail(std::strerror(errno));
  }
  if (!WriteAll(fd, bytes)) {
    return fail(std::strerror(errno));
  }
  if (cancelled && cancelled()) {
    return fail("cancelled");
  }
  // On the disk before the rename, so that a power loss leaves the old file
  // or the whole new one, never a renamed empty one.
  if (fsync(fd) != 0) {
    return fail(std::strerror(errno));
  }
  if (close(fd) != 0) {
    error = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder. A file system that
  // cannot sync a folder has nothing to lose: the file is in place already.
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

#endif
