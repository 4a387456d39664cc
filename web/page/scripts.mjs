// Data scripts (paths.mjs): loaded once each while they load, their value
// handed to whoever asked. A script that failed is removed, so that the
// next request loads it anew (the file may be back by then).
import {DATA_EVENT} from '../paths.mjs';

const loading = new Map();  // src -> the promise of its value

// Resolves to the value of the data script at src (relative to the page);
// rejects with an Error whose message is src when it does not load or
// hands over nothing.
export function loadData(src) {
  if (!loading.has(src)) {
    const promise = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      let value;
      let handed = false;
      script.addEventListener(DATA_EVENT, (event) => {
        value = event.detail;
        handed = true;
      });
      script.addEventListener('load', () => {
        loading.delete(src);
        script.remove();
        if (handed)
          resolve(value);
        else
          reject(new Error(src));
      });
      script.addEventListener('error', () => {
        loading.delete(src);
        script.remove();
        reject(new Error(src));
      });
      script.src = src;
      document.head.appendChild(script);
    });
    loading.set(src, promise);
  }
  return loading.get(src);
}

// The bytes of base64 text.
export function fromBase64(text) {
  if (typeof Uint8Array.fromBase64 === 'function')
    return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++)
    bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The bytes that gzip-compressed bytes hold. Not a Blob's stream: WebKit
// cannot read one in a worker from file://.
export async function gunzip(bytes) {
  const stream = new ReadableStream({
    start(controller) {
      controller.enqueue(bytes);
      controller.close();
    },
  }).pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
