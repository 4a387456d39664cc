// clang's fetch of its files, in the compiler worker: served from memory by
// name (the last part of the address). clang's bundle takes self.fetch when
// it is evaluated, so compile-worker.mjs imports this module before it.
// A file is served once and then forgotten: clang keeps what it made of it.
export const served = new Map();  // name -> its body: a ReadableStream (or bytes)

self.fetch = async (url) => {
  const name = String(url).split('/').pop();
  const body = served.get(name);
  if (!body)
    throw new TypeError(`the compiler has no file ${name}`);
  served.delete(name);
  const type = name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
  return new Response(body, {headers: {'content-type': type}});
};
