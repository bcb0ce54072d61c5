// A WASI host of our own for the program's module: the system calls it imports
// (wasi_snapshot_preview1), with standard input from the page's input line and standard output
// to the page's view, which it shows the module as a terminal, a character device that cannot
// seek: the program then writes UTF-8 and clears the screen after each of its screens.
//
// A read that finds no input must wait for the user without blocking the page. The module is
// built with binaryen's asyncify for its one import fd_read: such a read unwinds the module's
// stack into a buffer and returns to run(), which waits for the next line, then winds the stack
// up again and calls the module once more, and the read delivers the line.
//
// Memory is read through a fresh view at every call: the module's memory may grow between
// calls, which replaces its buffer.

// WASI's error numbers (wasi_snapshot_preview1, errno).
const SUCCESS = 0;
const BAD_DESCRIPTOR = 8;
const NOT_IMPLEMENTED = 52;
const NOT_SEEKABLE = 70;

// WASI's file type of a character device, and the rights of a terminal: reading, writing and
// waiting, but neither setting nor telling a position (rights: fd_read 1, fd_write 6,
// poll_fd_readwrite 27), which is how a program tells a terminal from the null device.
const CHARACTER_DEVICE = 2;
const TERMINAL_RIGHTS = (1n << 1n) | (1n << 6n) | (1n << 27n);

// asyncify_get_state: 0 normal, 1 unwinding, 2 rewinding.
const UNWINDING = 1;
const REWINDING = 2;
const PAGE_SIZE = 65536;

// proc_exit: thrown through the module's frames back to run().
export class ProgramExit extends Error {
  constructor(code) {
    super(`the program ended with status ${code}`);
    this.code = code;
  }
}

export class WasiHost {
  #args;
  #environment;
  #onOutput;
  #onPause;
  #input = []; // chunks of bytes the user has sent and the program has not read yet
  #inputEnded = false;
  #inputArrived = null; // resolves the wait of a read that found no input
  #exports = null;
  #unwindBuffer = 0; // the address of asyncify's buffer in the module's memory

  // `onOutput(bytes)`: what the module writes to standard output or standard error.
  // `onPause()`: the module has stopped, to wait for input or for good; everything it wrote
  // should be on the screen now.
  constructor({ args = ["pokerhilfe"], environment = [], onOutput, onPause }) {
    const encoder = new TextEncoder();
    this.#args = args.map((text) => encoder.encode(`${text}\0`));
    this.#environment = environment.map((text) => encoder.encode(`${text}\0`));
    this.#onOutput = onOutput;
    this.#onPause = onPause;
  }

  // Bytes for standard input: a line the user sent, with its line end.
  sendInput(bytes) {
    if (this.#inputEnded || bytes.length === 0) return;
    this.#input.push(bytes);
    this.#wake();
  }

  // The end of standard input (Ctrl+D on an empty line): the next read that finds no bytes
  // finds the end.
  endInput() {
    this.#inputEnded = true;
    this.#wake();
  }

  // Runs the module to its end; returns its exit status.
  async run(module) {
    const instance = await WebAssembly.instantiate(module, {
      wasi_snapshot_preview1: withUnknownCallsAnswered(this.#systemCalls()),
    });
    this.#exports = instance.exports;
    const canWait = typeof this.#exports.asyncify_start_unwind === "function";
    if (canWait) this.#unwindBuffer = this.#reserveUnwindBuffer();
    try {
      for (;;) {
        this.#exports._start();
        if (!canWait || this.#exports.asyncify_get_state() !== UNWINDING) return 0;
        this.#exports.asyncify_stop_unwind();
        this.#onPause();
        await new Promise((resolve) => {
          this.#inputArrived = resolve;
        });
        this.#exports.asyncify_start_rewind(this.#unwindBuffer);
      }
    } catch (error) {
      if (error instanceof ProgramExit) return error.code;
      throw error;
    } finally {
      this.#onPause();
    }
  }

  #wake() {
    const resolve = this.#inputArrived;
    this.#inputArrived = null;
    resolve?.();
  }

  // A page of memory of its own for asyncify, beyond everything the module uses now; the
  // module's allocator grows the memory further from its end, never into this page.
  #reserveUnwindBuffer() {
    const page = this.#exports.memory.grow(1);
    return page * PAGE_SIZE;
  }

  // asyncify's buffer: where the saved stack starts and where it must end.
  #prepareUnwindBuffer() {
    const view = this.#view();
    view.setUint32(this.#unwindBuffer, this.#unwindBuffer + 8, true);
    view.setUint32(this.#unwindBuffer + 4, this.#unwindBuffer + PAGE_SIZE, true);
  }

  #view() {
    return new DataView(this.#exports.memory.buffer);
  }

  #bytes(address, length) {
    return new Uint8Array(this.#exports.memory.buffer, address, length);
  }

  // The buffers of an iovec array: { address, length } for each.
  #buffers(iovecs, count) {
    const view = this.#view();
    const buffers = [];
    for (let i = 0; i < count; i += 1) {
      buffers.push({
        address: view.getUint32(iovecs + 8 * i, true),
        length: view.getUint32(iovecs + 8 * i + 4, true),
      });
    }
    return buffers;
  }

  #systemCalls() {
    return {
      args_sizes_get: (countAddress, sizeAddress) =>
        this.#sizes(this.#args, countAddress, sizeAddress),
      args_get: (pointers, buffer) => this.#strings(this.#args, pointers, buffer),
      environ_sizes_get: (countAddress, sizeAddress) =>
        this.#sizes(this.#environment, countAddress, sizeAddress),
      environ_get: (pointers, buffer) => this.#strings(this.#environment, pointers, buffer),
      fd_read: (fd, iovecs, count, readAddress) => this.#read(fd, iovecs, count, readAddress),
      fd_write: (fd, iovecs, count, writtenAddress) =>
        this.#write(fd, iovecs, count, writtenAddress),
      fd_fdstat_get: (fd, address) => this.#fdstat(fd, address),
      fd_filestat_get: (fd, address) => this.#filestat(fd, address),
      fd_seek: (fd) => (isStandard(fd) ? NOT_SEEKABLE : BAD_DESCRIPTOR),
      fd_close: (fd) => (isStandard(fd) ? SUCCESS : BAD_DESCRIPTOR),
      proc_exit: (code) => {
        throw new ProgramExit(code);
      },
    };
  }

  #sizes(strings, countAddress, sizeAddress) {
    const view = this.#view();
    view.setUint32(countAddress, strings.length, true);
    view.setUint32(sizeAddress, strings.reduce((sum, bytes) => sum + bytes.length, 0), true);
    return SUCCESS;
  }

  #strings(strings, pointers, buffer) {
    let at = buffer;
    strings.forEach((bytes, index) => {
      this.#view().setUint32(pointers + 4 * index, at, true);
      this.#bytes(at, bytes.length).set(bytes);
      at += bytes.length;
    });
    return SUCCESS;
  }

  #read(fd, iovecs, count, readAddress) {
    if (fd !== 0) return BAD_DESCRIPTOR;
    if (this.#exports.asyncify_get_state?.() === REWINDING) {
      // The stack is wound up again: this is the read that waited, and input has come.
      this.#exports.asyncify_stop_rewind();
    }
    if (this.#input.length === 0 && !this.#inputEnded && this.#unwindBuffer !== 0) {
      this.#prepareUnwindBuffer();
      this.#exports.asyncify_start_unwind(this.#unwindBuffer);
      return SUCCESS; // not seen by the module: its stack is unwinding
    }
    let delivered = 0;
    for (const buffer of this.#buffers(iovecs, count)) {
      delivered += this.#take(buffer);
      if (delivered < buffer.length) break;
    }
    this.#view().setUint32(readAddress, delivered, true); // 0: the end of the input
    return SUCCESS;
  }

  // Copies pending input into one buffer; returns how many bytes.
  #take({ address, length }) {
    let taken = 0;
    while (taken < length && this.#input.length > 0) {
      const chunk = this.#input[0];
      const size = Math.min(chunk.length, length - taken);
      this.#bytes(address + taken, size).set(chunk.subarray(0, size));
      taken += size;
      if (size === chunk.length) {
        this.#input.shift();
      } else {
        this.#input[0] = chunk.subarray(size);
      }
    }
    return taken;
  }

  #write(fd, iovecs, count, writtenAddress) {
    if (fd !== 1 && fd !== 2) return BAD_DESCRIPTOR;
    let written = 0;
    for (const { address, length } of this.#buffers(iovecs, count)) {
      this.#onOutput(this.#bytes(address, length).slice());
      written += length;
    }
    this.#view().setUint32(writtenAddress, written, true);
    return SUCCESS;
  }

  // struct fdstat: filetype (u8) at 0, flags (u16) at 2, rights_base (u64) at 8,
  // rights_inheriting (u64) at 16.
  #fdstat(fd, address) {
    if (!isStandard(fd)) return BAD_DESCRIPTOR;
    this.#bytes(address, 24).fill(0);
    const view = this.#view();
    view.setUint8(address, CHARACTER_DEVICE);
    view.setBigUint64(address + 8, TERMINAL_RIGHTS, true);
    return SUCCESS;
  }

  // struct filestat: device, inode (u64 each), filetype (u8) at 16, links, size and three times
  // (u64 each) from 24 to 64.
  #filestat(fd, address) {
    if (!isStandard(fd)) return BAD_DESCRIPTOR;
    this.#bytes(address, 64).fill(0);
    this.#view().setUint8(address + 16, CHARACTER_DEVICE);
    return SUCCESS;
  }
}

function isStandard(fd) {
  return fd === 0 || fd === 1 || fd === 2;
}

// Any system call the host does not offer is answered with "not implemented", so that a module
// that asks for one gets an error it can handle instead of failing to start.
function withUnknownCallsAnswered(calls) {
  return new Proxy(calls, {
    get: (target, name) => target[name] ?? (() => NOT_IMPLEMENTED),
  });
}
