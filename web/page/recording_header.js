// What a flight's header says: { world, framesPerSecond }, the world it
// names on its world line ({ name, hash }, or null) and the rate its first
// line names (0 unpaced or none). Read by the program's own reader of
// flights (recording_header.cpp), so that the page reads the lines where
// and as strictly as the program does. The program must have run.
export function recordingHeader(text) {
  Module.tarnwickAskedFlight = text;
  try {
    Module._tarnwick_recording_header();
    return Module.tarnwickRecordingHeader;
  } finally {
    delete Module.tarnwickAskedFlight;
    delete Module.tarnwickRecordingHeader;
  }
}
