// Makes the page: one HTML file that holds everything it needs (its script, its style and the
// program's module), so that it works alone, opened from a file; and beside it the web app
// manifest, the service worker and the icon, for a static host.
//
//   node web/build.mjs --module pokerhilfe-async.wasm --out build/web --version 1.0.0 \
//       --license LICENSE --notices dist/web/THIRD-PARTY-NOTICES.txt
//
// The page's ES modules are joined into one script: each module becomes a function that returns
// what it exports, called in the order of the imports, and an import takes the exported names
// as they are. So the modules follow two rules, which the build checks: imports stand at the
// top, in the form `import { a, b } from "./file.js";`, and every exported name is unique.
//
// The output depends on the inputs alone, so that two builds give the same bytes.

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
    },
  });
  for (const name of ["module", "out", "version", "license", "notices"]) {
    if (!options[name]) throw new Error(`--${name} is missing`);
  }
  const script = bundle();
  if (script.includes("</script")) throw new Error("the script would end the page's script element");
  const icon = read(join(SOURCES, "icon.svg")).trim();
  const page = fill(read(join(SOURCES, "index.html")), {
    ICON_DATA_URL: `data:image/svg+xml,${encodeURIComponent(icon)}`,
    STYLE: read(join(SOURCES, "style.css")).trim(),
    VERSION: options.version,
    LICENSE: escapeHtml(read(options.license).trim()),
    NOTICES: escapeHtml(read(options.notices).trim()),
    MODULE: readFileSync(options.module).toString("base64"),
    SCRIPT: script,
  });
  const pageHash = createHash("sha256").update(page).digest("hex").slice(0, 16);

  mkdirSync(options.out, { recursive: true });
  writeFileSync(join(options.out, "index.html"), page);
  writeFileSync(join(options.out, "sw.js"),
    fill(read(join(SOURCES, "service_worker.js")), { PAGE_HASH: pageHash }));
  writeFileSync(join(options.out, "manifest.webmanifest"), read(join(SOURCES, "manifest.webmanifest")));
  writeFileSync(join(options.out, "icon.svg"), `${icon}\n`);
}

main();
