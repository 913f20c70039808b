// Files replaced whole through a temporary beside the target.
#include "Utl/utl_newfile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The open temporary behind the stream: its descriptor and the first
// failure met while writing it.
struct Sink {
  int fd = -1;
  int error = 0;
};

std::atomic<long long> bytes_written{0};

// The stream's write hook: the number of bytes taken, 0 after a failure
// with nothing taken (the C library allows no negative count here: -1
// corrupts the stream's buffer). The failure itself is kept in the sink.
ssize_t sink_write(void* cookie, const char* buf, size_t size) {
  Sink* s = static_cast<Sink*>(cookie);
  const long long limit = utl_newfile_write_limit();
  size_t done = 0;
  while (done < size) {
    size_t chunk = size - done;
    if (limit >= 0) {
      const long long room = limit - bytes_written.load();
      if (room <= 0) {
        s->error = ENOSPC;
        errno = ENOSPC;
        return static_cast<ssize_t>(done);
      }
      if (static_cast<long long>(chunk) > room) chunk = static_cast<size_t>(room);
    }
    const ssize_t n = ::write(s->fd, buf + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (s->error == 0) s->error = errno;
      return static_cast<ssize_t>(done);
    }
    bytes_written += n;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int sink_seek(void* cookie, off64_t* pos, int whence) {
  Sink* s = static_cast<Sink*>(cookie);
  const off64_t at = lseek64(s->fd, *pos, whence);
  if (at < 0) return -1;
  *pos = at;
  return 0;
}

int sink_close(void*) { return 0; }  // the descriptor is closed by commit

std::string dir_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing to name replaces: name itself, or for a symlink
// the file it points to (resolved through every link, or one level for a
// link that points to nothing yet).
std::string resolve(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  if (char* real = realpath(name.c_str(), nullptr)) {
    std::string r = real;
    std::free(real);
    return r;
  }
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = readlink(name.c_str(), buf.data(), PATH_MAX);
  if (n <= 0) return name;
  std::string link(buf.data(), static_cast<size_t>(n));
  if (link[0] == '/') return link;
  return dir_of(name) + "/" + link;
}

std::string reason_text(const std::string& name, int error) {
  return "Error writing file " + name + ": " + std::strerror(error ? error : EIO);
}

void close_sink(UtlNewFile* f) {
  Sink* s = static_cast<Sink*>(f->sink);
  if (s == nullptr) return;
  if (s->fd >= 0) close(s->fd);
  delete s;
  f->sink = nullptr;
}

}  // namespace

long long utl_newfile_write_limit() {
  static const long long limit = [] {
    const char* text = std::getenv("UTL_WRITE_LIMIT");
    if (text == nullptr || *text == '\0') return -1LL;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    return (*end == '\0' && v >= 0) ? v : -1LL;
  }();
  return limit;
}

bool utl_newfile_begin(UtlNewFile* f, const char* name, std::string* message) {
  f->name = name ? name : "";
  f->target = resolve(f->name);
  f->temp.clear();
  f->fp = nullptr;
  f->error = 0;
  f->sink = nullptr;
  const auto refuse = [&](int error) {
    f->error = error;
    if (message) *message = reason_text(f->name, error);
    return false;
  };
  if (f->name.empty()) return refuse(ENOENT);
  mode_t mode;
  struct stat st;
  if (stat(f->target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return refuse(EISDIR);
    // A read-only file stays as it is, even for a user whom the system
    // would let replace it.
    if ((st.st_mode & 0222) == 0 || access(f->target.c_str(), W_OK) != 0) return refuse(EACCES);
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::string tmpl = f->target + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return refuse(errno);
  f->temp = buf.data();
  if (fchmod(fd, mode) != 0) {
    const int e = errno;
    close(fd);
    unlink(f->temp.c_str());
    f->temp.clear();
    return refuse(e);
  }
  Sink* s = new Sink;
  s->fd = fd;
  f->sink = s;
  cookie_io_functions_t io{};
  io.write = sink_write;
  io.seek = sink_seek;
  io.close = sink_close;
  f->fp = fopencookie(s, "w", io);
  if (f->fp == nullptr) {
    const int e = errno ? errno : ENOMEM;
    utl_newfile_abandon(f);
    return refuse(e);
  }
  return true;
}

void utl_newfile_fail(UtlNewFile* f, int reason) {
  if (f->error == 0) f->error = reason ? reason : EIO;
}

bool utl_newfile_commit(UtlNewFile* f, std::string* message) {
  Sink* s = static_cast<Sink*>(f->sink);
  bool ok = f->fp != nullptr && s != nullptr;
  if (f->fp) {
    if (std::fflush(f->fp) != 0 || std::ferror(f->fp)) ok = false;
    std::fclose(f->fp);
    f->fp = nullptr;
  }
  // The system's reason met while writing names the failure best.
  int error = (s && s->error) ? s->error : f->error;
  if (error) ok = false;
  if (ok && fsync(s->fd) != 0) {
    error = errno;
    ok = false;
  }
  if (s) {
    if (close(s->fd) != 0 && ok) {
      error = errno;
      ok = false;
    }
    s->fd = -1;
  }
  close_sink(f);
  if (ok && std::rename(f->temp.c_str(), f->target.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    if (!f->temp.empty()) unlink(f->temp.c_str());
    f->error = error ? error : EIO;
    if (message) *message = reason_text(f->name, f->error);
  }
  f->temp.clear();
  return ok;
}

void utl_newfile_abandon(UtlNewFile* f) {
  if (f->fp) std::fclose(f->fp);
  f->fp = nullptr;
  close_sink(f);
  if (!f->temp.empty()) unlink(f->temp.c_str());
  f->temp.clear();
}

bool utl_newfile_copy(const char* from, const char* to, std::string* message) {
  FILE* in = std::fopen(from, "rb");
  if (in == nullptr) {
    if (message) *message = std::string("Error reading file ") + from + ": " + std::strerror(errno);
    return false;
  }
  UtlNewFile out;
  if (!utl_newfile_begin(&out, to, message)) {
    std::fclose(in);
    return false;
  }
  char buf[65536];
  std::size_t n;
  bool written = true;
  while (written && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
    written = std::fwrite(buf, 1, n, out.fp) == n;
  const int read_error = std::ferror(in) ? (errno ? errno : EIO) : 0;
  std::fclose(in);
  if (read_error) {
    utl_newfile_abandon(&out);
    if (message) *message = std::string("Error reading file ") + from + ": " + std::strerror(read_error);
    return false;
  }
  // a copy cut short is refused by the commit with the system's reason
  if (!written) utl_newfile_fail(&out, EIO);
  return utl_newfile_commit(&out, message);
}
