// The core has no file system on the web (its content comes as bytes from the page: see
// handed_files.h). Without one, the toolchain leaves the file calls as empty stubs that answer
// "done" with nothing done; these answer as a system with no such file would: opening, finding
// and reading fail at once. Writing to the standard output and error stays the toolchain's (the
// page's console).
mergeInto(LibraryManager.library, {
  __syscall_open: function () { return -44; },          // ENOENT
  __syscall_stat64: function () { return -44; },
  __syscall_fstatat64: function () { return -44; },
  __syscall_readlink: function () { return -44; },
  __syscall_fstat64: function () { return -8; },        // EBADF
  __syscall_getcwd: function () { return -52; },        // ENOSYS
  fd_read: function () { return 8; },                   // EBADF
  fd_seek: function () { return 8; },
  fd_close: function () { return 8; },
});
