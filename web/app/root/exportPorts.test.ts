import { afterEach, describe, expect, it } from "vitest";
import { setBridgeTransport, WRITE_CHUNK_BYTES, type BridgeTransport } from "../bridge";
import { pageExportPorts } from "./exportPorts";

afterEach(() => setBridgeTransport(null));

describe("pageExportPorts", () => {
  it("writes an SVG's text through the bytes channel in chunks, never as one message", async () => {
    const messages: unknown[] = [];
    const chunks: { offset: number; length: number; last: boolean }[] = [];
    const transport: BridgeTransport = {
      request: async (message) => (messages.push(message), "null"),
      writeChunk: async (_path, offset, bytes, last) => (chunks.push({ offset, length: bytes.length, last }), last ? "" : "1"),
    };
    setBridgeTransport(transport);
    const svg = `<svg xmlns="http://www.w3.org/2000/svg">${"é".repeat(WRITE_CHUNK_BYTES / 2 + 1)}</svg>`;
    await pageExportPorts.writeTextFile("/tmp/map.svg", svg);
    expect(messages).toEqual([]);
    const total = new TextEncoder().encode(svg).length;
    expect(chunks.map((c) => c.last)).toEqual([false, true]);
    expect(chunks[0].length).toBeLessThanOrEqual(WRITE_CHUNK_BYTES);
    expect(chunks[1]).toEqual({ offset: chunks[0].length, length: total - chunks[0].length, last: true });
  }, 30_000);
});
