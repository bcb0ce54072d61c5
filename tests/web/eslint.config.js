// ESLint's recommended rules for the page's JavaScript, its build step, its tests and the
// WebAssembly runner, run from the top of the source tree, whose paths the patterns name:
//   tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.js

import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["build/**", "**/node_modules/**"] },
  {
    files: ["web/**/*.js", "web/**/*.mjs", "tests/**/*.js", "tests/**/*.mjs", "bench/**/*.mjs"],
    ...js.configs.recommended,
    languageOptions: { ecmaVersion: 2024, sourceType: "module" },
  },
  { files: ["web/*.js"], languageOptions: { globals: globals.browser } },
  { files: ["web/service_worker.js"], languageOptions: { globals: globals.serviceworker } },
  {
    files: ["web/build.mjs", "tests/**/*.mjs", "tests/web/*.js", "bench/**/*.mjs"],
    languageOptions: { globals: globals.node },
  },
  // The browser tests hand functions to the page, which run there.
  {
    files: ["tests/web/*.mjs", "bench/**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
