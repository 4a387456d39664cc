// The C++ compiler in the page: window.KURZ_PREKLADAC.
//
// The page loads this script when the student first compiles. The compiler
// itself comes in parts, each a script that holds gzip-compressed bytes as
// base64 text (a page opened from file:// can load nothing but scripts);
// here they become the files of a compiler worker, a classic worker from a
// Blob URL, which lives as long as the page.
//
//   downloadBytes: what load() downloads, in bytes;
//   load(onProgress(loadedBytes, totalBytes)): a promise that the compiler
//     is ready; loads once, later calls get the same promise (and hear the
//     progress too);
//   compile(files): files [{path, text}], the lesson's own files with paths
//     from the project's root (input/ comes compiled beforehand); a promise
//     of {ok, messages, wasm}: clang's messages as it wrote them (a link
//     error names the lesson's file), wasm an ArrayBuffer or null;
//   startRun(wasm): {worker, url}, a worker that runs the program and speaks
//     as worker.js does; the page ends it with worker.terminate().
//
// Programs read standard input through JSPI where the browser has
// WebAssembly.Suspending; elsewhere, or when forceAsyncify is set or the
// page's address has ?asyncify, the asyncify pass makes them.
(function () {
  'use strict';
  // Written by pack.mjs: the parts, their sizes and the run worker's script.
  var PACK = __KURZ_BALIK__;
  var parts = self.KURZ_PREKLADAC_CASTI = self.KURZ_PREKLADAC_CASTI || {};

  function suspendable() {
    return typeof WebAssembly.Suspending === 'function'
      && typeof WebAssembly.promising === 'function';
  }

  function needsAsyncify() {
    return api.forceAsyncify || /[?&]asyncify(&|=|$)/.test(location.search) || !suspendable();
  }

  function filesToLoad(withBinaryen) {
    return PACK.files.filter(function (f) { return withBinaryen || f.name !== PACK.binaryen; });
  }

  function bytesOf(files) {
    return files.reduce(function (sum, f) {
      return sum + f.parts.reduce(function (s, p) { return s + p.bytes; }, 0);
    }, 0);
  }

  var folder = (function () {
    var script = document.currentScript;
    return script ? script.src.replace(/[^/]*$/, '') : 'compiler/';
  })();

  function loadScript(name) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = folder + name;
      script.onload = function () { script.remove(); resolve(); };
      script.onerror = function () {
        script.remove();
        reject(new Error('Soubor překladače ' + name + ' se nepodařilo načíst.'));
      };
      document.head.appendChild(script);
    });
  }

  function fromBase64(text) {
    if (typeof Uint8Array.fromBase64 === 'function')
      return Uint8Array.fromBase64(text);
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++)
      bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // A file's gzip-compressed bytes from its parts, which then go.
  function joined(file) {
    var pieces = file.parts.map(function (p) {
      var bytes = fromBase64(parts[p.name]);
      delete parts[p.name];
      return bytes;
    });
    var all = new Uint8Array(pieces.reduce(function (sum, b) { return sum + b.length; }, 0));
    var offset = 0;
    pieces.forEach(function (b) { all.set(b, offset); offset += b.length; });
    return all;
  }

  function gunzipText(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).text();
  }

  // Downloads the files' parts; onProgress hears of each part that came.
  function download(files, onProgress) {
    var total = bytesOf(files);
    var loaded = 0;
    return Promise.all(files.map(function (file) {
      return Promise.all(file.parts.map(function (p) {
        return loadScript(p.name).then(function () {
          loaded += p.bytes;
          onProgress(loaded, total);
        });
      }));
    }));
  }

  // Whoever asked load() hears the progress, also who asks while it loads.
  var listeners = [];
  var progress = null;
  function listen(onProgress) {
    if (typeof onProgress !== 'function')
      return;
    listeners.push(onProgress);
    if (progress)
      onProgress(progress[0], progress[1]);
  }
  function tell(loaded, total) {
    progress = [loaded, total];
    listeners.forEach(function (listener) { listener(loaded, total); });
  }

  var worker = null;
  var requests = {};
  var nextId = 1;
  var readyCallbacks = null;
  var loading = null;
  var binaryenSent = null;

  function failAll(text) {
    Object.keys(requests).forEach(function (id) {
      requests[id].reject(new Error(text));
      delete requests[id];
    });
    if (readyCallbacks)
      readyCallbacks.reject(new Error(text));
  }

  function startWorker(source) {
    var url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    worker = new Worker(url);
    worker.onmessage = function (event) {
      var m = event.data;
      if (m.id !== undefined) {
        var request = requests[m.id];
        delete requests[m.id];
        if (m.error !== undefined)
          request.reject(new Error(m.error));
        else
          request.resolve({ok: m.ok, messages: m.messages, wasm: m.wasm});
      } else if (m.ready) {
        readyCallbacks.resolve();
      } else if (m.error !== undefined) {
        readyCallbacks.reject(new Error(m.error));
      }
    };
    // A compiler that failed is gone: the next compile loads it anew.
    worker.onerror = function (event) {
      failAll('Překladač selhal: ' + (event.message || 'neznámá chyba'));
      forget();
    };
  }

  function sendBinaryen(file) {
    binaryenSent = gunzipText(joined(file)).then(function (text) {
      worker.postMessage({binaryen: text});
    });
    return binaryenSent;
  }

  function load(onProgress) {
    listen(onProgress);
    if (loading)
      return loading;
    var withBinaryen = needsAsyncify();
    var files = filesToLoad(withBinaryen);
    var byName = {};
    files.forEach(function (f) { byName[f.name] = f; });
    loading = download(files, tell).then(function () {
      return gunzipText(joined(byName[PACK.worker]));
    }).then(function (source) {
      startWorker(source);
      var gzip = {}, transfer = [];
      PACK.resources.forEach(function (name) {
        gzip[name] = joined(byName[name]);
        transfer.push(gzip[name].buffer);
      });
      var ready = new Promise(function (resolve, reject) {
        readyCallbacks = {resolve: resolve, reject: reject};
      });
      worker.postMessage({load: {gzip: gzip}}, transfer);
      if (withBinaryen)
        sendBinaryen(byName[PACK.binaryen]);
      return ready;
    }).then(function () {
      listeners = [];
    }, function (error) {
      forget();  // another try may succeed
      throw error;
    });
    return loading;
  }

  function forget() {
    if (worker)
      worker.terminate();
    worker = null;
    loading = null;
    binaryenSent = null;
    listeners = [];
    progress = null;
  }

  // binaryen, when asyncify was forced after the compiler loaded.
  function ensureBinaryen() {
    if (binaryenSent)
      return binaryenSent;
    var file = PACK.files.filter(function (f) { return f.name === PACK.binaryen; })[0];
    return download([file], function () {}).then(function () { return sendBinaryen(file); });
  }

  function compile(files) {
    return load().then(function () {
      var asyncify = needsAsyncify();
      return (asyncify ? ensureBinaryen() : Promise.resolve()).then(function () {
        return new Promise(function (resolve, reject) {
          var id = nextId++;
          requests[id] = {resolve: resolve, reject: reject};
          worker.postMessage({id: id, compile: {
            files: files.map(function (f) { return {path: f.path, text: f.text}; }),
            asyncify: asyncify}});
        });
      });
    });
  }

  function startRun(wasm) {
    var url = URL.createObjectURL(new Blob([PACK.runWorker], {type: 'text/javascript'}));
    var run = new Worker(url);
    run.postMessage({wasm: wasm});
    return {worker: run, url: url};
  }

  var api = {
    forceAsyncify: false,
    load: load,
    compile: compile,
    startRun: startRun,
  };
  Object.defineProperty(api, 'downloadBytes', {
    enumerable: true,
    get: function () { return bytesOf(filesToLoad(needsAsyncify())); },
  });
  window.KURZ_PREKLADAC = api;
})();
