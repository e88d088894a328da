// A loopback HTTPS server for the updater's tests. Arguments: certificate, key, folder and
// optionally a port (else any free one).
// Each request's path is looked up in the folder's routes.json, read afresh every time:
//   { "/path": { "status": 200, "file": "name" | "body": "text" | "fill": bytes,
//                "location": "address", "chunked": true } }
// Every request's path is appended to the folder's requests.log.
// Prints its port on the first line; ends when its standard input closes.
import { appendFileSync, readFileSync } from "node:fs";
import { createServer } from "node:https";
import { join } from "node:path";

const [cert, key, folder, port = "0"] = process.argv.slice(2);

const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (request, response) => {
  const routes = JSON.parse(readFileSync(join(folder, "routes.json"), "utf8"));
  const pathname = new URL(request.url, "https://127.0.0.1").pathname;
  appendFileSync(join(folder, "requests.log"), `${pathname}\n`);
  const route = routes[pathname];
  if (!route) {
    response.writeHead(404).end();
    return;
  }
  if (route.location) {
    response.writeHead(route.status ?? 302, { Location: route.location }).end();
    return;
  }
  let body = Buffer.alloc(0);
  if (route.file) body = readFileSync(join(folder, route.file));
  else if (route.body !== undefined) body = Buffer.from(route.body);
  else if (route.fill) body = Buffer.alloc(route.fill, "x");
  const status = route.status ?? 200;
  if (status === 204) {
    response.writeHead(204).end();
    return;
  }
  const headers = route.chunked ? {} : { "Content-Length": body.length };
  response.writeHead(status, headers);
  if (route.chunked) {
    // Several writes without a length go out as chunks.
    for (let at = 0; at < body.length; at += 65536) response.write(body.subarray(at, at + 65536));
    response.end();
  } else {
    response.end(body);
  }
});

server.listen(Number(port), "127.0.0.1", () => process.stdout.write(`${server.address().port}\n`));
process.stdin.on("end", () => process.exit(0));
process.stdin.resume();
