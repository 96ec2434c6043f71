// With Asyncify, fsync asks the file's mount to sync itself, and node's own file system (NODERAWFS)
// has no such mount. Its files are node's, so fsync does what it does without Asyncify.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ["$SYSCALLS"],
  fd_sync__sig: "ii",
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
    return 0;
  },
});
