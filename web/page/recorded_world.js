// The world a flight's text names on its world line ({ name, hash }), or
// null: read by the program's own reader of flights (recorded_world.cpp),
// so that the page reads the line where and as strictly as the program
// does. The program must have run.
export function recordedWorld(text) {
  Module.tarnwickAskedFlight = text;
  try {
    Module._tarnwick_recorded_world();
    return Module.tarnwickRecordedWorld;
  } finally {
    delete Module.tarnwickAskedFlight;
    delete Module.tarnwickRecordedWorld;
  }
}
