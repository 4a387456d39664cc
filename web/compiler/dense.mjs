// Bytes as text of 15 bits a character, for the compiler's parts: a string
// literal of a script saved as UTF-16 carries 15 of its 16 bits (base64 in
// UTF-8 carries 6 of 8). The characters are U+3000 to U+AFFF: no
// surrogate, quote, backslash or line terminator, so the text needs no
// escape in a string literal.
//
//   denseText(bytes) -> text      (the last character padded with zero bits)
//   denseBytes(text, length) -> Uint8Array of length bytes
const FIRST = 0x3000;
const BITS = 15;

export function denseText(bytes) {
  const codes = new Uint16Array(Math.ceil(bytes.length * 8 / BITS));
  let held = 0, count = 0, at = 0;
  for (const byte of bytes) {
    held = (held << 8) | byte;
    count += 8;
    if (count >= BITS) {
      count -= BITS;
      codes[at++] = FIRST + (held >>> count);
      held &= (1 << count) - 1;
    }
  }
  if (count > 0)
    codes[at++] = FIRST + (held << (BITS - count));
  let text = '';
  for (let i = 0; i < codes.length; i += 8192)
    text += String.fromCharCode(...codes.subarray(i, i + 8192));
  return text;
}

export function denseBytes(text, length) {
  if (length > Math.floor(text.length * BITS / 8) || text.length > Math.ceil(length * 8 / BITS))
    throw new Error(`${text.length} characters cannot hold ${length} bytes`);
  const bytes = new Uint8Array(length);
  let held = 0, count = 0, at = 0;
  for (let i = 0; i < text.length && at < length; i++) {
    const code = text.charCodeAt(i) - FIRST;
    if (code < 0 || code >= 1 << BITS)
      throw new Error(`character ${i} is outside the range of dense text`);
    held = (held << BITS) | code;
    count += BITS;
    while (count >= 8 && at < length) {
      count -= 8;
      bytes[at++] = held >>> count;
      held &= (1 << count) - 1;
    }
  }
  return bytes;
}
