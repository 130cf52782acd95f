// The app's module under node's WASI, started as the browser host starts it.
// The imports come from wasiImport: Debian 12's Node 18 has no
// getImportObject().
import { WASI } from 'node:wasi';

// The exports of a new, initialised instance of the module.
export function instantiate(module) {
  const wasi = new WASI({ version: 'preview1', returnOnExit: true });
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
  wasi.initialize(instance);
  return instance.exports;
}
