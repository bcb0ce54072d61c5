// A plain static server for the tests, on 127.0.0.1 and a free port: the files of one folder
// with their types, and nothing else; no other headers unless a test gives them (a host's
// caching headers, say). serve(folder) puts another folder's files in their place, as a host
// does when a new release is uploaded.

import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export async function startServer(folder, { headers = {} } = {}) {
  let served = folder;
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    const file = normalize(join(served, path === "/" ? "index.html" : path));
    try {
      if (!file.startsWith(served)) throw new Error("outside the folder");
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        ...headers,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    serve: (newFolder) => {
      served = newFolder;
    },
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}
