import { afterEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport, type BridgeRequest } from "./bridge";
import { readFileBytes, readTextFile } from "./file_reads";
import { encodeBase64 } from "../ui";

// Serves a file's bytes the way the native side does: the first answer names the size and
// carries the first chunk, each later call with the id the next chunk.
function chunkedFile(bytes: Uint8Array, chunk: number, fault?: { at: number; error: string }, claimed = bytes.length) {
  const calls: Array<Record<string, unknown>> = [];
  let offset = 0;
  const next = () => {
    const part = bytes.subarray(offset, offset + chunk);
    offset += part.length;
    return encodeBase64(part);
  };
  setBridgeTransport({
    request: async (message: BridgeRequest) => {
      if (message.kind !== "plugin") throw "not used";
      calls.push({ operation: message.operation, ...message.args });
      if (message.operation === "close") return "null";
      if (fault && calls.length === fault.at) throw fault.error;
      if ("path" in message.args) {
        const data = next();
        return JSON.stringify({ size: claimed, rid: offset < bytes.length ? 7 : null, data });
      }
      return JSON.stringify(offset < bytes.length ? next() : null);
    },
    writeChunk: () => Promise.reject("not used"),
  });
  return calls;
}

afterEach(() => setBridgeTransport(null));

describe("chunked reads", () => {
  const bytes = Uint8Array.from({ length: 10 }, (_, i) => i * 25);

  it.each([
    ["one answer", 16, 1],
    ["several chunks", 4, 3],
  ])("gives back every byte in order from %s", async (_name, chunk, answers) => {
    const calls = chunkedFile(bytes, chunk);
    expect(await readFileBytes("/h/a.bin")).toEqual(bytes);
    expect(calls).toHaveLength(answers);
    expect(calls[0]).toEqual({ operation: "read_file", path: "/h/a.bin", chunked: true });
    expect(calls.slice(1).every((c) => c.rid === 7 && !("path" in c))).toBe(true);
  });

  it("decodes text across chunk ends, keeping a byte-order mark and marking bad bytes", async () => {
    const text = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode("aé€z"), 0xff]);
    chunkedFile(text, 2);
    expect(await readTextFile("/h/t.txt")).toBe("\ufeffaé€z\ufffd");
  });

  it.each([
    ["more bytes than the size named", 6],
    ["fewer bytes than the size named", 14],
  ])("refuses %s and frees the file", async (_name, claimed) => {
    const calls = chunkedFile(bytes, 4, undefined, claimed);
    await expect(readFileBytes("/h/a.bin")).rejects.toMatch(/^Failed to read \/h\/a.bin: /);
    expect(calls[calls.length - 1]).toEqual({ operation: "close", rid: 7 });
  });

  it("fails with the native error text and frees the file", async () => {
    const calls = chunkedFile(bytes, 4, { at: 2, error: "Failed to read /h/a.bin: Input/output error" });
    await expect(readFileBytes("/h/a.bin")).rejects.toBe("Failed to read /h/a.bin: Input/output error");
    expect(calls[calls.length - 1]).toEqual({ operation: "close", rid: 7 });
  });
});

describe("whole reads through the page's extension", () => {
  // The native side hands the whole file over in shared memory when asked for "sealed".
  function sharedFile(bytes: Uint8Array, claimed = bytes.length, text?: boolean) {
    const calls: Array<Record<string, unknown>> = [];
    setBridgeTransport({
      request: async (message: BridgeRequest) => {
        if (message.kind !== "plugin") throw "not used";
        calls.push({ operation: message.operation, ...message.args });
        return JSON.stringify({ size: claimed, shared: "3", text });
      },
      writeChunk: () => Promise.reject("not used"),
    });
    vi.stubGlobal("__corvantaShared", {
      take: (token: string) => (token === "3" ? new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes) : null),
      takeBytes: (token: string) => (token === "3" ? bytes.slice().buffer : null),
    });
    return calls;
  }

  afterEach(() => vi.unstubAllGlobals());

  it("takes the bytes whole, and text with its byte-order mark and bad bytes marked", async () => {
    const calls = sharedFile(Uint8Array.from([0xef, 0xbb, 0xbf, ...new TextEncoder().encode("aé€z"), 0xff]));
    expect(await readTextFile("/h/t.txt")).toBe("\ufeffaé€z\ufffd");
    expect(calls).toEqual([{ operation: "read_text_file", path: "/h/t.txt", chunked: true, sealed: true }]);
    const bytes = Uint8Array.from({ length: 10 }, (_, i) => i * 25);
    sharedFile(bytes);
    expect(await readFileBytes("/h/a.bin")).toEqual(bytes);
  });

  it("takes text the native side found sound as a string", async () => {
    const text = "\ufeffaé€z";
    sharedFile(new TextEncoder().encode(text), undefined, true);
    const take = vi.spyOn(window.__corvantaShared!, "takeBytes");
    expect(await readTextFile("/h/t.txt")).toBe(text);
    expect(take).not.toHaveBeenCalled();
  });

  it("refuses bytes that do not match the size named", async () => {
    sharedFile(new Uint8Array(4), 5);
    await expect(readFileBytes("/h/a.bin")).rejects.toBe("Failed to read /h/a.bin: 4 of 5 bytes came");
  });

  it("reads a file the native side sends in chunks all the same", async () => {
    vi.stubGlobal("__corvantaShared", { take: () => null, takeBytes: () => null, takeParsed: () => null });
    const bytes = Uint8Array.from({ length: 10 }, (_, i) => i);
    const calls = chunkedFile(bytes, 4);
    expect(await readFileBytes("/h/big.bin")).toEqual(bytes);
    expect(calls[0]).toEqual({ operation: "read_file", path: "/h/big.bin", chunked: true, sealed: true });
  });
});
