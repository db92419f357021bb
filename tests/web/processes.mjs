// The CPU time of Chromium's processes, read from /proc: what idle.mjs and
// bench/page_cpu.mjs measure the page by.
import { readdirSync, readFileSync } from 'node:fs';

// The clock ticks /proc counts CPU time in: USER_HZ, 100 on every Linux.
export const ticksPerSecond = 100;

// Every process whose parent chain leads to pid, with its command line.
function descendants(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, of] of parents) {
      if (of === parent) {
        found.push(child);
        walk(child);
      }
    }
  };
  walk(pid);
  return found;
}

// The user and system ticks a process has used, 0 once it is gone.
export function cpuTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}

// The processes of one type (renderer, gpu-process) under ancestor.
export function processesOfType(ancestor, type) {
  return descendants(ancestor).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`);
    } catch {
      return false;
    }
  });
}

export const renderers = (ancestor) => processesOfType(ancestor, 'renderer');
