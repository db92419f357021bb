// The form of a flight link: ADDRESS#flight=1.DATA, DATA being the script's
// bytes as a zlib stream (RFC 1950) in base64url without padding, the form
// tarnwick-replay --link writes. A flight flown in a world of its own
// carries the world file's bytes after it, packed the same way:
// ADDRESS#flight=1.DATA&world=1.WDATA (base64url has no '&'). A whole link
// is at most 32768 bytes. The fragment never leaves the browser, so the
// flight is in no server's log; the page logs none of it either.
import { maxWorldBytes } from './program_rules.js';
import { byteString, stringBytes } from './byte_string.js';

const flightFragment = 'flight=1.';
const worldFragment = '&world=1.';
const maxLinkLength = 32768;
// The most text a link's flight may unpack to: far more than any link of
// a recording holds, and what the program's fixed memory can still take
// as a script. A link that unpacks to more is refused before it starts,
// rather than ending the program half-way.
const maxFlightBytes = 8 << 20;

// part: which part of the link cannot be read, 'flight' or 'world'.
export class LinkError extends Error {
  constructor(message, part = 'flight') {
    super(message);
    this.part = part;
  }
}

// The bytes through a compression stream; past limit, a LinkError saying
// it unpacks to more than beyond.
async function streamed(bytes, transform, limit = Infinity, beyond = '') {
  const reader = new Blob([bytes]).stream().pipeThrough(transform).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      throw new LinkError(`it unpacks to more than ${limit >> 20} MB, ${beyond}`);
    }
    parts.push(value);
  }
  const whole = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}
const deflateZlib = (bytes) => streamed(bytes, new CompressionStream('deflate'));
const inflateZlib = (bytes, limit = maxFlightBytes, beyond = 'more than the page can fly') =>
  streamed(bytes, new DecompressionStream('deflate'), limit, beyond);

function adler32(bytes) {
  let a = 1;
  let b = 0;
  for (const byte of bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b * 65536 + a;
}

const base64UrlLength = (byteCount) => Math.ceil(byteCount * 4 / 3);
function base64Url(bytes) {
  return btoa(byteString(bytes)).replace(/=+$/, '').replaceAll('+', '-').replaceAll('/', '_');
}

// The link that flies text from address (in the world of worldBytes when
// given), or null when it would be longer than a link may be. deflate packs
// bytes into a zlib stream; the tests give it one of a length of their
// choosing.
export async function flightLink(address, text, deflate = deflateZlib, worldBytes = null) {
  const packed = await deflate(new TextEncoder().encode(text));
  const packedWorld = worldBytes && await deflate(worldBytes);
  const length = address.length + 1 + flightFragment.length + base64UrlLength(packed.length)
    + (packedWorld ? worldFragment.length + base64UrlLength(packedWorld.length) : 0);
  if (length > maxLinkLength) return null;
  return address + '#' + flightFragment + base64Url(packed) + (packedWorld ? worldFragment + base64Url(packedWorld) : '');
}

// One part's data, read strictly: canonical base64url, and a zlib stream
// whose Adler-32 matches what it unpacks to (so a stream cut short is
// refused in a browser that would take it). The bytes it unpacks to, or a
// LinkError of part that says why not.
async function unpacked(data, part, inflate, limit, beyond) {
  const refuse = (why) => new LinkError(why, part);
  if (data === '') throw refuse(`it holds no ${part}`);
  const bad = /[^A-Za-z0-9_-]/.exec(data);
  if (bad) throw refuse(`character ${bad.index + 1} of its data, "${bad[0]}", is not base64url`);
  if (data.length % 4 === 1) throw refuse(`its data is ${data.length} characters long, a length base64url never has`);
  const bytes = stringBytes(atob(data.replaceAll('-', '+').replaceAll('_', '/')));
  if (base64Url(bytes) !== data) throw refuse('its data ends in a character that base64url never ends with');
  // A zlib header: deflate, a window of at most 32 KB, no preset
  // dictionary, a check on the two bytes.
  if (bytes.length < 7 || (bytes[0] & 0x0f) !== 8 || bytes[0] >> 4 > 7 || (bytes[1] & 0x20) !== 0
      || (bytes[0] * 256 + bytes[1]) % 31 !== 0) {
    throw refuse('its data is not a zlib stream');
  }
  let whole;
  try {
    whole = await inflate(bytes, limit, beyond);
  } catch (error) {
    if (error instanceof LinkError) throw refuse(error.message);
    throw refuse('its zlib stream is damaged or cut short');
  }
  const end = bytes.length - 4;
  const check = ((bytes[end] * 256 + bytes[end + 1]) * 256 + bytes[end + 2]) * 256 + bytes[end + 3];
  if (adler32(whole) !== check) throw refuse('its zlib stream fails its Adler-32 check');
  return whole;
}

// What a link carries: { flight, world }, the flight's text (UTF-8, its
// byte order mark kept) and the world file's bytes, or null when the link
// carries none (the flight is the built-in world's). Throws a LinkError
// that says which part cannot be read and why. inflate unpacks a zlib
// stream; the tests give it a lenient one.
export async function sharedFromLink(link, inflate = inflateZlib) {
  if (link.length > maxLinkLength) throw new LinkError(`the link is longer than ${maxLinkLength} bytes`);
  const fragment = link.slice(link.indexOf('#') + 1);
  if (!fragment.startsWith(flightFragment)) {
    const form = /^flight=[^.]{0,8}\.?/.exec(fragment)?.[0] ?? fragment.slice(0, 16);
    throw new LinkError(`its form, ${form}, is not one this page reads (${flightFragment})`);
  }
  const parts = fragment.slice(flightFragment.length);
  const end = parts.indexOf('&');
  const flightData = end < 0 ? parts : parts.slice(0, end);
  const worldPart = end < 0 ? null : parts.slice(end);
  const flightBytes = await unpacked(flightData, 'flight', inflate, maxFlightBytes, 'more than the page can fly');
  let flight;
  try {
    flight = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(flightBytes);
  } catch (error) {
    throw new LinkError('its flight is not UTF-8 text');
  }
  if (worldPart === null) return { flight, world: null };
  if (!worldPart.startsWith(worldFragment)) {
    const form = /^&([^.&]{0,16}\.?)/.exec(worldPart)[1];
    throw new LinkError(`its form, ${form}, is not one this page reads (${worldFragment.slice(1)})`, 'world');
  }
  const world = await unpacked(worldPart.slice(worldFragment.length), 'world', inflate, maxWorldBytes,
    'more than a world file may hold');
  return { flight, world };
}

// The flight's text alone.
export async function flightFromLink(link, inflate = inflateZlib) {
  return (await sharedFromLink(link, inflate)).flight;
}
