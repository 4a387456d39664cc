// Brotli decoding in the compiler worker (no engine's DecompressionStream
// takes brotli everywhere):
//   brotliStream(bytes, streams, size, clock) -> a ReadableStream of the
//     size bytes that the brotli streams of the given compressed lengths,
//     one after another in bytes, hold; clock.ms grows by the time spent
//     decoding (a benchmark's figure).
// The decoder is WebAssembly (npm brotli-dec-wasm), compiled at the first
// call. It decodes a slice at a time, as the stream's reader asks for it:
// clang's 75 MB core then never lies whole in memory, and the engine
// compiles it while it is decoded.
import {initSync, BrotliDecStream, BrotliStreamResultCode} from 'brotli-dec-wasm/web';
import decoderModule from 'brotli-dec-wasm/web/bg.wasm';

const IN = 1 << 20, OUT = 4 << 20;
let ready = false;

export function brotliStream(bytes, streams, size, clock = {ms: 0}) {
  if (!ready) {
    initSync({module: decoderModule});
    ready = true;
  }
  let index = 0, start = 0;  // the brotli stream being decoded, where it starts in bytes
  let decoder = null, at = 0, written = 0;
  const fail = (text) => new Error(`${text} (brotli stream ${index + 1} of ${streams.length})`);
  return new ReadableStream({
    pull(controller) {
      const started = performance.now();
      try {
        decodeSlice(controller);
      } finally {
        clock.ms += performance.now() - started;
      }
    },
    cancel() {
      decoder?.free();
      decoder = null;
    },
  }, {highWaterMark: 0});

  // Decodes until a slice of output is there (or the file ends).
  function decodeSlice(controller) {
    for (;;) {
      if (!decoder) {
        if (index === streams.length) {
          if (written !== size)
            throw new Error(`the brotli streams hold ${written} bytes, not ${size}`);
          controller.close();
          return;
        }
        decoder = new BrotliDecStream();
        at = start;
      }
      const end = start + streams[index];
      const result = decoder.dec(bytes.subarray(at, Math.min(at + IN, end)), OUT);
      const {buf, code, input_offset: used} = result;
      result.free();
      at += used;
      if (code === BrotliStreamResultCode.ResultSuccess) {
        decoder.free();
        decoder = null;
        start = end;
        index++;
      } else if (code === BrotliStreamResultCode.NeedsMoreInput && at >= end) {
        throw fail('cut short');
      }
      written += buf.length;
      if (written > size)
        throw fail('more bytes than its file');
      if (buf.length > 0) {
        controller.enqueue(buf);
        return;
      }
    }
  }
}
