// Bytes as a string of one character each (code 0 to 255) and back: the
// form sessionStorage keeps a world in and btoa and atob work in. Made a
// slice at a time, as a spread of a whole megabyte would overflow the stack.
const slice = 0x8000;

export function byteString(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += slice) text += String.fromCharCode(...bytes.subarray(i, i + slice));
  return text;
}

export const stringBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
