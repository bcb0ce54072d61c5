// Makes the page: one HTML file that holds everything it needs (its script, its style and the
// program's module), so that it works alone, opened from a file; and beside it, for a static
// host, the web app manifest, the service worker and the icons: the SVG, and PNGs rendered from
// it for home screens that take no SVG (an iPhone's, Android's installed apps).
//
//   node web/build.mjs --module pokerhilfe-async.wasm --out build/web --version 1.0.0 \
//       --license LICENSE --notices dist/web/THIRD-PARTY-NOTICES.txt \
//       --rsvg-convert /usr/bin/rsvg-convert
//
// The page's ES modules are joined into one script: each module becomes a function that returns
// what it exports, called in the order of the imports, and an import takes the exported names
// as they are. So the modules follow two rules, which the build checks: imports stand at the
// top, in the form `import { a, b } from "./file.js";`, and every exported name is unique.
//
// The page carries a Content Security Policy that lets nothing run or load but its own inline
// script and style, named by their SHA-256, and the module that the script compiles.
//
// The output depends on the inputs alone, so that two builds give the same bytes.

import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const SOURCES = dirname(fileURLToPath(import.meta.url));
const ENTRY = "main.js";

const IMPORT = /^import \{([^}]*)\} from "\.\/([\w.]+\.js)";\n/;
const EXPORT = /^export (?:class|function|const|let) (\w+)/gm;

function read(path) {
  return readFileSync(path, "utf8");
}

// The module's imports and exports, and its code without the words that make them.
function parseModule(file) {
  let code = read(join(SOURCES, file));
  // The comment at the top of a file stays with it.
  const header = code.match(/^(?:\/\/.*\n)*\n?/)[0];
  code = code.slice(header.length);
  const imports = [];
  for (let match = code.match(IMPORT); match; match = code.match(IMPORT)) {
    imports.push({ names: match[1].split(",").map((name) => name.trim()), file: match[2] });
    code = code.slice(match[0].length);
  }
  if (/^import /m.test(code)) throw new Error(`${file}: an import that is not at the top`);
  const exports = [...code.matchAll(EXPORT)].map((match) => match[1]);
  code = code.replace(/^export /gm, "");
  return { file, header, imports, exports, code };
}

// The modules from the entry on, each after the modules it imports.
function modulesInOrder(file, done = new Map()) {
  if (done.has(file)) return done;
  const module = parseModule(file);
  done.set(file, null); // a cycle would come back here
  for (const { file: imported } of module.imports) modulesInOrder(imported, done);
  done.delete(file);
  done.set(file, module);
  return done;
}

function bundle() {
  const modules = [...modulesInOrder(ENTRY).values()];
  const exported = new Set();
  const parts = [];
  for (const module of modules) {
    for (const name of module.exports) {
      if (exported.has(name)) throw new Error(`${module.file}: ${name} is exported twice`);
      exported.add(name);
    }
    for (const { names, file } of module.imports) {
      const source = modules.find((candidate) => candidate.file === file);
      const missing = names.filter((name) => !source.exports.includes(name));
      if (missing.length > 0) throw new Error(`${module.file}: ${file} does not export ${missing}`);
    }
    const body = `${module.header}${module.code.trim()}`;
    if (module.file === ENTRY) {
      parts.push(body);
    } else {
      const names = module.exports.join(", ");
      parts.push(`// ${module.file}\nconst { ${names} } = (() => {\n${body}\nreturn { ${names} };\n})();`);
    }
  }
  return parts.join("\n\n");
}

// The policy: nothing by default; the one inline script and the one inline style by their
// hashes, and WebAssembly compiled from bytes ('wasm-unsafe-eval', which allows nothing else of
// eval); images of the page's own (the icon is a data: URL in the page), its manifest and its
// service worker from its own origin; no <base>, no form sent anywhere. frame-ancestors works
// only as a header, which a host may add (dist/web/README.txt).
function contentSecurityPolicy(script, style) {
  return [
    "default-src 'none'",
    `script-src '${sha256Source(script)}' 'wasm-unsafe-eval'`,
    `style-src '${sha256Source(style)}'`,
    "img-src 'self' data:",
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}

function sha256Source(text) {
  return `sha256-${createHash("sha256").update(text, "utf8").digest("base64")}`;
}

// The icons of a home screen, rendered from icon.svg by librsvg (rsvg-convert), which gives the
// same bytes for the same SVG: { file name: PNG bytes }. A maskable icon, and the iPhone's,
// which a phone cuts into its own shape, are the icon without its rounded corners, so that the
// shape the phone cuts is filled to its edge; the chip (a radius of 25 of 64) lies inside the
// circle of 80 % that a mask keeps whole.
function renderIcons(icon, rsvgConvert) {
  const square = icon.replace(/^(<svg[^>]*><rect [^>]*?) rx="[\d.]+"/, "$1");
  if (square === icon) throw new Error("icon.svg: its first element is no rounded <rect>");
  const render = (svg, size) =>
    execFileSync(rsvgConvert, ["--width", String(size), "--height", String(size), "--format", "png"],
      { input: svg, maxBuffer: 1 << 24 });
  return {
    "icon-192.png": render(icon, 192),
    "icon-512.png": render(icon, 512),
    "icon-maskable-512.png": render(square, 512),
    "apple-touch-icon.png": render(square, 180),
  };
}

function escapeHtml(text) {
  return text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
}

function fill(template, values) {
  return template.replace(/\{\{(\w+)\}\}/g, (_, name) => {
    if (!(name in values)) throw new Error(`no value for {{${name}}}`);
    return values[name];
  });
}

function main() {
  const { values: options } = parseArgs({
    options: {
      module: { type: "string" },
      out: { type: "string" },
      version: { type: "string" },
      license: { type: "string" },
      notices: { type: "string" },
      "rsvg-convert": { type: "string" },
    },
  });
  for (const name of ["module", "out", "version", "license", "notices", "rsvg-convert"]) {
    if (!options[name]) throw new Error(`--${name} is missing`);
  }
  const script = `\n${bundle()}\n`;
  if (script.includes("</script")) throw new Error("the script would end the page's script element");
  const style = `\n${read(join(SOURCES, "style.css")).trim()}\n`;
  const icon = read(join(SOURCES, "icon.svg")).trim();
  const page = fill(read(join(SOURCES, "index.html")), {
    POLICY: contentSecurityPolicy(script, style),
    ICON_DATA_URL: `data:image/svg+xml,${encodeURIComponent(icon)}`,
    STYLE: style,
    VERSION: options.version,
    LICENSE: escapeHtml(read(options.license).trim()),
    NOTICES: escapeHtml(read(options.notices).trim()),
    MODULE: readFileSync(options.module).toString("base64"),
    SCRIPT: script,
  });

  // What the service worker keeps, each file with its SHA-256: what the page loads when it
  // opens, also without a network (some browsers load the iPhone's icon at every visit). The
  // manifest's PNG icons a browser fetches only when the page is put on a home screen, and
  // keeps with the home screen's entry.
  const icons = renderIcons(icon, options["rsvg-convert"]);
  const kept = {
    "index.html": page,
    "manifest.webmanifest": read(join(SOURCES, "manifest.webmanifest")),
    "icon.svg": `${icon}\n`,
    "apple-touch-icon.png": icons["apple-touch-icon.png"],
  };
  const hashes = Object.fromEntries(Object.entries(kept).map(([file, bytes]) =>
    [file, createHash("sha256").update(bytes).digest("hex")]));
  const files = JSON.stringify(hashes);
  const release = createHash("sha256").update(files).digest("hex").slice(0, 16);

  mkdirSync(options.out, { recursive: true });
  const written = { ...kept, ...icons };
  for (const [file, bytes] of Object.entries(written)) writeFileSync(join(options.out, file), bytes);
  writeFileSync(join(options.out, "sw.js"),
    fill(read(join(SOURCES, "service_worker.js")), { FILES: files, RELEASE: release }));
}

main();
