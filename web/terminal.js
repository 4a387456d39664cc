// The programs' standard streams in the web page, an emscripten JS library
// linked into every program of the web build. The program runs in a Web
// Worker (web/worker.js sets Module.readInput and Module.writeOutput):
// a read of standard input waits, through ASYNCIFY, for the next line the
// student sends, as a terminal's read does; writes go to the page as the
// bytes the program wrote. Nothing else in the programs changes.

mergeInto(LibraryManager.library, {
  // Standard input: one line (or what Ctrl-D sent) a read; 0 at its end.
  fd_read__sig: 'iiiii',
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0)
      return {{{ cDefine('EBADF') }}};
    return Asyncify.handleSleep(function (wakeUp) {
      Module['readInput'](function (take) {
        var n = 0;
        for (var i = 0; i < iovcnt; i++) {
          var ptr = HEAP32[(iov + i * 8) >> 2];
          var len = HEAP32[(iov + i * 8 + 4) >> 2];
          var got = take(len);
          HEAPU8.set(got, ptr);
          n += got.length;
          if (got.length < len)
            break;
        }
        HEAP32[pnum >> 2] = n;
        wakeUp(0);
      });
    });
  },

  // Standard output and error: every byte, at once, to the page's batches.
  fd_write__sig: 'iiiii',
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2)
      return {{{ cDefine('EBADF') }}};
    var n = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + i * 8) >> 2];
      var len = HEAP32[(iov + i * 8 + 4) >> 2];
      Module['writeOutput'](fd, HEAPU8.subarray(ptr, ptr + len));
      n += len;
    }
    HEAP32[pnum >> 2] = n;
    return 0;
  },
});
