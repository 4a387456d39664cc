// The first lines of the compiler worker's script (pack.mjs): clang's fetch
// of its files, served from what the page handed over (compile-worker.mjs).
// clang's bundle takes fetch when it starts, so this replaces it first.
self.kurzSoubory = {};
self.fetch = function (url) {
  'use strict';
  var name = String(url).split('/').pop();
  var gzip = self.kurzSoubory[name];
  if (!gzip)
    return Promise.reject(new TypeError('the compiler has no file ' + name));
  // Not a Blob's stream: WebKit cannot read one in a worker from file://.
  var body = new ReadableStream({
    start: function (controller) {
      controller.enqueue(gzip);
      controller.close();
    },
  }).pipeThrough(new DecompressionStream('gzip'));
  var type = /[.]wasm$/.test(name) ? 'application/wasm' : 'application/octet-stream';
  return Promise.resolve(new Response(body, {headers: {'content-type': type}}));
};
