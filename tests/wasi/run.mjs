// Runs a WASI module as a program of this machine: node run.mjs MODULE [ARGUMENT...]
//
// The module gets the arguments, this process's environment and its standard streams, and
// this process ends with the module's exit status. Node's node:wasi (Node 20 or later) shows
// each stream to the module as what it is: a terminal as a character device that cannot seek,
// which is how WASI tells a terminal; a file as a file; a pipe as a stream.
//
// --stdout-is-terminal (before MODULE): standard output is shown as a terminal, whatever it is,
// so that a test can read in a file exactly what a terminal would be sent.

import { readFile } from "node:fs/promises";
import process from "node:process";
import { WASI } from "node:wasi";

// WASI's file type of a character device, and the rights to set and tell a position, which a
// terminal lacks (wasi_snapshot_preview1: filetype, rights).
const CHARACTER_DEVICE = 2;
const RIGHT_FD_SEEK = 1n << 2n;
const RIGHT_FD_TELL = 1n << 5n;

// The import object, with fd_fdstat_get answering for standard output as for a terminal.
function importsWithTerminalOutput(wasi, memory) {
  const imports = wasi.getImportObject();
  const preview1 = imports.wasi_snapshot_preview1;
  const fdstatGet = preview1.fd_fdstat_get;
  preview1.fd_fdstat_get = (fd, statPointer) => {
    const errno = fdstatGet(fd, statPointer);
    if (fd === 1 && errno === 0) {
      // struct fdstat: u8 fs_filetype at 0, u16 fs_flags at 2, u64 rights_base at 8.
      const view = new DataView(memory().buffer);
      view.setUint8(statPointer, CHARACTER_DEVICE);
      const rights = view.getBigUint64(statPointer + 8, true);
      view.setBigUint64(statPointer + 8, rights & ~(RIGHT_FD_SEEK | RIGHT_FD_TELL), true);
    }
    return errno;
  };
  return imports;
}

async function main() {
  const args = process.argv.slice(2);
  const outputIsTerminal = args[0] === "--stdout-is-terminal";
  if (outputIsTerminal) args.shift();
  const [modulePath] = args;

  // node:wasi warns on standard error that it is experimental; the module's standard error is
  // its own.
  process.removeAllListeners("warning");
  const wasi = new WASI({ version: "preview1", args, env: process.env, returnOnExit: true });
  const module = await WebAssembly.compile(await readFile(modulePath));
  let instance = null;
  const imports = outputIsTerminal
    ? importsWithTerminalOutput(wasi, () => instance.exports.memory)
    : wasi.getImportObject();
  instance = await WebAssembly.instantiate(module, imports);
  process.exitCode = wasi.start(instance);
}

await main();
