// The few WASI calls the core's C library makes, answered for a page: output
// goes to the console, the clocks and random bytes come from the browser, and
// there are no files, arguments or environment.

const ok = 0;
const badf = 8; // no such file descriptor: ends the C library's search for folders
const inval = 28;
const nosys = 52;
const spipe = 70;

export class WasiExit extends Error {
  constructor(code) {
    super(`the module exited with code ${code}`);
    this.code = code;
  }
}

// memory: a function returning the module's memory, which exists only once
// the module is instantiated.
export function wasiImports(memory) {
  const view = () => new DataView(memory().buffer);
  const bytes = () => new Uint8Array(memory().buffer);
  const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
  const pending = { 1: '', 2: '' };

  // Whole lines go to the console; a partial line waits for its end.
  const print = (fd, text) => {
    const lines = (pending[fd] + text).split('\n');
    pending[fd] = lines.pop();
    for (const line of lines) (fd === 1 ? console.log : console.error)(line);
  };

  const calls = {
    fd_write(fd, iovs, iovsLen, writtenPtr) {
      if (fd !== 1 && fd !== 2) return badf;
      const v = view();
      let written = 0, text = '';
      for (let i = 0; i < iovsLen; ++i) {
        const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
        text += decoders[fd].decode(bytes().subarray(ptr, ptr + len), { stream: true });
        written += len;
      }
      print(fd, text);
      v.setUint32(writtenPtr, written, true);
      return ok;
    },
    fd_fdstat_get(fd, statPtr) {
      if (fd > 2) return badf;
      const v = view();
      for (let i = 0; i < 24; ++i) v.setUint8(statPtr + i, 0);
      v.setUint8(statPtr, 2); // a character device
      return ok;
    },
    fd_seek(fd) {
      return fd <= 2 ? spipe : badf;
    },
    fd_close(fd) {
      return fd <= 2 ? ok : badf;
    },
    fd_prestat_get() {
      return badf;
    },
    fd_prestat_dir_name() {
      return badf;
    },
    environ_sizes_get(countPtr, sizePtr) {
      const v = view();
      v.setUint32(countPtr, 0, true);
      v.setUint32(sizePtr, 0, true);
      return ok;
    },
    environ_get() {
      return ok;
    },
    args_sizes_get(countPtr, sizePtr) {
      return calls.environ_sizes_get(countPtr, sizePtr);
    },
    args_get() {
      return ok;
    },
    clock_res_get(id, resPtr) {
      if (id > 1) return inval;
      view().setBigUint64(resPtr, 1000n, true);
      return ok;
    },
    // 0: wall clock, 1: monotonic; both in nanoseconds.
    clock_time_get(id, _precision, timePtr) {
      let ms;
      if (id === 0) ms = Date.now();
      else if (id === 1) ms = performance.now();
      else return inval;
      view().setBigUint64(timePtr, BigInt(Math.round(ms * 1e6)), true);
      return ok;
    },
    random_get(ptr, len) {
      // getRandomValues fills at most 64 KiB at a time.
      for (let at = 0; at < len; at += 65536)
        crypto.getRandomValues(bytes().subarray(ptr + at, ptr + Math.min(len, at + 65536)));
      return ok;
    },
    sched_yield() {
      return ok;
    },
    proc_exit(code) {
      throw new WasiExit(code);
    },
  };

  // Anything else (opening files above all) is not available in a page.
  return new Proxy(calls, {
    get: (target, name) => target[name] ?? (() => nosys),
  });
}
