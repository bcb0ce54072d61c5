// WebKit, the engine of Safari and of every browser on an iPhone, for the tests: Debian's
// WebKitGTK, driven over plain W3C WebDriver (Node's fetch) by its WebKitWebDriver, which starts
// its MiniBrowser. MiniBrowser has no headless mode, so it gets an X server of its own (Xvfb);
// both run on a free display and port, and end with the browser.
//
// What WebKitGTK's driver lacks, and how the tests go without it: no WebDriver BiDi, so no
// console messages and no script that runs before the page's own (the tests put a hook into a
// copy of the page instead: engines.mjs); a window at least 447 px wide, so no phone's width
// (the phone's layout is tested in the other engines); pointer actions of type touch arrive as
// mouse events, so a tap is a click.

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";

export const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";
const XVFB = process.env.XVFB ?? "Xvfb";

// The W3C key codes of the keys the tests press.
const KEYS = { Enter: "\uE007", Backspace: "\uE003", Tab: "\uE004", Shift: "\uE008",
  Control: "\uE009" };
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// Starts Xvfb, which picks a free display and writes its number to the descriptor -displayfd
// names once it takes connections.
async function startDisplay() {
  const server = spawn(XVFB, ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
    "tcp"], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    server.on("exit", (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
  return { display, stop: () => stopProcess(server) };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.on("exit", resolve);
    child.kill();
  });
}

class WebDriverError extends Error {}

// One WebDriver session: a MiniBrowser window, with the few commands the tests use.
class Session {
  #base;

  constructor(base) {
    this.#base = base;
  }

  async command(method, path, body) {
    const response = await fetch(`${this.#base}${path}`, {
      method,
      headers: { "Content-Type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      throw new WebDriverError(`${method} ${path}: ${value.error}: ${value.message}`);
    }
    return value;
  }

  goto(url) {
    return this.command("POST", "/url", { url });
  }

  // Runs `fn(arg)` in the page and returns what it returns, a promise's value once it settles.
  evaluate(fn, arg) {
    return this.command("POST", "/execute/sync", {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  }

  async #keys(actions) {
    await this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.command("DELETE", "/actions");
  }

  // Types text into the element that has the focus, key by key, as a person does.
  type(text) {
    return this.#keys([...text].flatMap((value) =>
      [{ type: "keyDown", value }, { type: "keyUp", value }]));
  }

  // Presses a key ("Enter", "Backspace") or a combination ("Control+d", "Shift+Tab").
  press(combination) {
    const keys = combination.split("+").map((key) => KEYS[key] ?? key);
    return this.#keys([
      ...keys.map((value) => ({ type: "keyDown", value })),
      ...keys.reverse().map((value) => ({ type: "keyUp", value })),
    ]);
  }

  // The shown button whose accessible name, as the engine computes it, is `name`; clicked.
  async clickButton(name) {
    const buttons = await this.command("POST", "/elements", { using: "css selector", value: "button" });
    for (const button of buttons.map((found) => found[ELEMENT])) {
      if (!(await this.command("GET", `/element/${button}/displayed`))) continue;
      if ((await this.command("GET", `/element/${button}/computedlabel`)) !== name) continue;
      await this.command("POST", `/element/${button}/click`, {});
      return;
    }
    throw new WebDriverError(`no button named ${JSON.stringify(name)} is shown`);
  }

  async screenshot(path) {
    writeFileSync(path, Buffer.from(await this.command("GET", "/screenshot"), "base64"));
  }

  setWindowSize(width, height) {
    return this.command("POST", "/window/rect", { width, height });
  }

  close() {
    return this.command("DELETE", "");
  }
}

// Starts the X server, the driver and a session; `stop()` ends all three.
export async function launchWebKit() {
  const display = await startDisplay();
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display.display },
    stdio: ["ignore", "ignore", "inherit"],
  });
  const origin = `http://127.0.0.1:${port}`;
  try {
    await waitUntilReady(origin, driver);
    const response = await fetch(`${origin}/session`, {
      method: "POST",
      headers: { "Content-Type": "application/json; charset=utf-8" },
      body: JSON.stringify({ capabilities: { alwaysMatch: { pageLoadStrategy: "normal" } } }),
    });
    const { value } = await response.json();
    if (!response.ok) throw new WebDriverError(`no session: ${value.error}: ${value.message}`);
    const session = new Session(`${origin}/session/${value.sessionId}`);
    session.stop = async () => {
      await session.close().catch(() => {});
      await stopProcess(driver);
      await display.stop();
    };
    return session;
  } catch (error) {
    await stopProcess(driver);
    await display.stop();
    throw error;
  }
}

// The driver answers /status once it listens.
async function waitUntilReady(origin, driver) {
  for (;;) {
    if (driver.exitCode !== null) throw new WebDriverError(`${WEBKIT_DRIVER} ended at once`);
    try {
      const response = await fetch(`${origin}/status`);
      if (response.ok && (await response.json()).value.ready) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
