import { afterEach, describe, expect, it, vi } from "vitest";
import {
  invokeCommand,
  invokePluginText,
  MAX_WRITE_FILE_BYTES,
  WRITE_CHUNK_BYTES,
  setBridgeTransport,
  utf8Chunks,
  writeFileBytes,
  writeTextPieces,
  type BridgeTransport,
  type WriteFileOptions,
} from "./bridge";

interface SentChunk {
  offset: number;
  bytes: Uint8Array;
  last: boolean;
  options: WriteFileOptions;
  write?: string;
  answer: (error?: string) => void;
}

// Holds every chunk until the test answers it, to see what is sent before an answer.
function heldTransport(): { transport: BridgeTransport; sent: SentChunk[] } {
  const sent: SentChunk[] = [];
  const transport: BridgeTransport = {
    request: () => Promise.reject("not used"),
    // Each write opened is answered the id "w" and its first chunk's offset.
    writeChunk: (_path, offset, bytes, last, options, write) =>
      new Promise<string>((resolve, reject) => {
        const answer = (error?: string) => (error ? reject(error) : resolve(last ? "" : (write ?? `w${offset}`)));
        sent.push({ offset, bytes: bytes.slice(), last, options, write, answer });
      }),
  };
  return { transport, sent };
}

const settle = () => new Promise((done) => setTimeout(done, 0));

afterEach(() => {
  setBridgeTransport(null);
  vi.unstubAllGlobals();
});

// Two cases fill 16 and 24 MiB of bytes; on a busy machine that outlasts the default timeout.
const LARGE_WRITE_TIMEOUT_MS = 30_000;

describe("writeFileBytes", () => {
  it("sends the bytes in order, one chunk after the answer to the last", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const bytes = new Uint8Array(2 * WRITE_CHUNK_BYTES + 3).map((_, i) => (i * 7) & 0xff);
    let done = false;
    const write = writeFileBytes("/tmp/out.bin", bytes).then(() => (done = true));
    for (let chunk = 0; chunk < 3; chunk++) {
      await settle();
      expect(sent).toHaveLength(chunk + 1);
      expect(done).toBe(false);
      sent[chunk].answer();
    }
    await write;
    // The first chunk opens the write; every later one names it.
    expect(sent.map((c) => [c.offset, c.bytes.length, c.last, c.write])).toEqual([
      [0, WRITE_CHUNK_BYTES, false, undefined],
      [WRITE_CHUNK_BYTES, WRITE_CHUNK_BYTES, false, "w0"],
      [2 * WRITE_CHUNK_BYTES, 3, true, "w0"],
    ]);
    const joined = new Uint8Array(bytes.length);
    for (const chunk of sent) joined.set(chunk.bytes, chunk.offset);
    expect(joined.every((b, i) => b === bytes[i])).toBe(true);  // toEqual on 16 MiB is far too slow
  }, LARGE_WRITE_TIMEOUT_MS);

  it("rejects with the failed chunk's error and sends nothing after it", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const write = writeFileBytes("/tmp/out.bin", new Uint8Array(3 * WRITE_CHUNK_BYTES));
    await settle();
    sent[0].answer();
    await settle();
    sent[1].answer("Failed to write /tmp/out.bin: No space left on device");
    await expect(write).rejects.toBe("Failed to write /tmp/out.bin: No space left on device");
    await settle();
    expect(sent).toHaveLength(2);
  }, LARGE_WRITE_TIMEOUT_MS);

  it("creates an empty file with one empty chunk", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const write = writeFileBytes("/tmp/empty.bin", new Uint8Array(0));
    await settle();
    expect(sent.map((c) => [c.offset, c.bytes.length, c.last])).toEqual([[0, 0, true]]);
    sent[0].answer();
    await write;
  });

  it("refuses more than the limit before sending anything", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    // Only the length is read before the refusal: no need to hold 2 GiB in the test.
    const tooLarge = { length: MAX_WRITE_FILE_BYTES + 1 } as Uint8Array;
    await expect(writeFileBytes("/tmp/big.bin", tooLarge)).rejects.toBe(
      "Failed to write /tmp/big.bin: the file would be larger than the limit of 2147483648 bytes",
    );
    expect(sent).toHaveLength(0);
  });

  // The query the native bytes channel reads: each chunk's length, the write's id from the
  // first chunk's answer on every later one, "last" on the final chunk only, the options on
  // every chunk, each value escaped.
  it.each([
    {
      what: "one chunk, no options",
      size: 3,
      options: {},
      queries: ["path=%2Ftmp%2Fa%20b%26c.bin&offset=0&length=3&last=1"],
    },
    {
      what: "two chunks, createNew and beneath",
      size: WRITE_CHUNK_BYTES + 1,
      options: { createNew: true, beneath: "/tmp/Plan (2)" },
      queries: [
        `path=%2Ftmp%2Fa%20b%26c.bin&offset=0&length=${WRITE_CHUNK_BYTES}&createNew=1&beneath=%2Ftmp%2FPlan%20(2)`,
        `path=%2Ftmp%2Fa%20b%26c.bin&offset=${WRITE_CHUNK_BYTES}&length=1&write=17&last=1&createNew=1&beneath=%2Ftmp%2FPlan%20(2)`,
      ],
    },
    {
      what: "an exact multiple of the chunk, createNew false",
      size: 2 * WRITE_CHUNK_BYTES,
      options: { createNew: false },
      queries: [
        `path=%2Ftmp%2Fa%20b%26c.bin&offset=0&length=${WRITE_CHUNK_BYTES}`,
        `path=%2Ftmp%2Fa%20b%26c.bin&offset=${WRITE_CHUNK_BYTES}&length=${WRITE_CHUNK_BYTES}&write=17&last=1`,
      ],
    },
  ])("sends $what as the bytes channel's query", async ({ size, options, queries }) => {
    const urls: string[] = [];
    const bodySizes: number[] = [];
    vi.stubGlobal("fetch", async (url: string, init: { body: Uint8Array }) => {
      urls.push(url);
      bodySizes.push(init.body.length);
      return new Response(url.includes("last=1") ? "" : "17", { status: 200 });
    });
    await writeFileBytes("/tmp/a b&c.bin", new Uint8Array(size), options);
    expect(urls).toEqual(queries.map((query) => `/__bridge/write_file?${query}`));
    expect(bodySizes.reduce((a, b) => a + b, 0)).toBe(size);
  }, LARGE_WRITE_TIMEOUT_MS);

  it.each([
    { what: "given in shared memory", give: (bytes: Uint8Array) => `t${bytes.length}`, firstShared: `&shared=t${WRITE_CHUNK_BYTES}` },
    {
      what: "sent as the body when the extension cannot give them",
      give: () => {
        throw "The bytes could not be handed over: no memory";
      },
      firstShared: "",
    },
  ])("a large chunk's bytes are $what; a small one's always go as the body", async ({ give, firstShared }) => {
    const given: Uint8Array[] = [];
    vi.stubGlobal("__corvantaShared", { give: (bytes: Uint8Array) => (given.push(bytes), give(bytes)) });
    const sent: { url: string; body: Uint8Array | null }[] = [];
    vi.stubGlobal("fetch", async (url: string, init: { body: Uint8Array | null }) => {
      sent.push({ url, body: init.body });
      return new Response(url.includes("last=1") ? "" : "17", { status: 200 });
    });
    const bytes = new Uint8Array(WRITE_CHUNK_BYTES + 1).map((_, i) => i % 251);
    await writeFileBytes("/tmp/out.bin", bytes);
    expect(sent.map((s) => s.url)).toEqual([
      `/__bridge/write_file?path=%2Ftmp%2Fout.bin&offset=0&length=${WRITE_CHUNK_BYTES}${firstShared}`,
      `/__bridge/write_file?path=%2Ftmp%2Fout.bin&offset=${WRITE_CHUNK_BYTES}&length=1&write=17&last=1`,
    ]);
    expect(given.map((b) => [b.byteOffset, b.length])).toEqual([[0, WRITE_CHUNK_BYTES]]);
    expect(sent[0].body).toBe(firstShared ? null : given[0]);
    expect([...sent[1].body!]).toEqual([bytes[WRITE_CHUNK_BYTES]]);
  }, LARGE_WRITE_TIMEOUT_MS);

  it("hands every chunk the same options", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const options = { createNew: true, beneath: "/home/u/Plan" };
    const write = writeFileBytes("/home/u/Plan/a.bin", new Uint8Array(WRITE_CHUNK_BYTES + 1), options);
    for (let chunk = 0; chunk < 2; chunk++) {
      await settle();
      sent[chunk].answer();
    }
    await write;
    expect(sent.map((c) => c.options)).toEqual([options, options]);
  }, LARGE_WRITE_TIMEOUT_MS);

  it("rejects with the native side's text when a chunk is refused", async () => {
    vi.stubGlobal("fetch", async () => new Response("Failed to write /tmp/x: File exists", { status: 403 }));
    await expect(writeFileBytes("/tmp/x", new Uint8Array(1), { createNew: true })).rejects.toBe(
      "Failed to write /tmp/x: File exists",
    );
  });
});

describe("invokeCommand through the native bridge", () => {
  // The message handler answers as the native side does: the answer's text, an object naming
  // where a large answer streams from, or a rejection with the error text.
  function nativeBridge(reply: () => Promise<unknown>) {
    const posted: string[] = [];
    vi.stubGlobal("webkit", {
      messageHandlers: { corvanta: { postMessage: (message: string) => (posted.push(message), reply()) } },
    });
    return posted;
  }

  it.each([
    ["a short answer", async () => '{"id":1}', { id: 1 }],
    ["a null answer", async () => "null", null],
  ])("parses %s from the message's text", async (_, reply, expected) => {
    nativeBridge(reply);
    await expect(invokeCommand("list_projects")).resolves.toEqual(expected);
  });

  it("reads a large answer from the path it names, as bytes, and parses it", async () => {
    nativeBridge(async () => ({ fetch: "/__bridge/answer?id=abc" }));
    const text = JSON.stringify({ files: [{ contentBase64: "QUJD".repeat(1000), fileName: "é€😀" }] });
    const urls: string[] = [];
    vi.stubGlobal("fetch", async (url: string) => (urls.push(url), new Response(new TextEncoder().encode(text))));
    await expect(invokeCommand("export_project_bundle", { projectId: 1 })).resolves.toEqual(JSON.parse(text));
    expect(urls).toEqual(["/__bridge/answer?id=abc"]);
  });

  it("takes a large answer handed over in shared memory, also one that comes a moment late", async () => {
    nativeBridge(async () => ({ shared: "7" }));
    const text = JSON.stringify({ files: [{ contentBase64: "QUJD", fileName: "é€😀" }] });
    const asked: string[] = [];
    let arrived = false;
    setTimeout(() => (arrived = true), 20);
    vi.stubGlobal("__corvantaShared", {
      take: (token: string) => (asked.push(`text ${token}`), arrived ? text : null),
      takeBytes: () => null,
      takeParsed: (token: string) => (asked.push(`parsed ${token}`), arrived ? [JSON.parse(text)] : null),
    });
    // A command's answer is parsed from the shared bytes; a text one is taken as text.
    await expect(invokeCommand("export_project_bundle", { projectId: 1 })).resolves.toEqual(JSON.parse(text));
    expect(new Set(asked)).toEqual(new Set(["parsed 7"]));
    asked.length = 0;
    await expect(invokePluginText("fs", "readTextFile", { path: "/a" })).resolves.toBe(text);
    expect(new Set(asked)).toEqual(new Set(["text 7"]));
  });

  it("answers a shared answer that parses to null, and rejects with the text of one that cannot be read", async () => {
    nativeBridge(async () => ({ shared: "7" }));
    vi.stubGlobal("__corvantaShared", { take: () => null, takeBytes: () => null, takeParsed: () => [null] });
    await expect(invokeCommand("get_node", { id: 1 })).resolves.toBeNull();
    vi.stubGlobal("__corvantaShared", {
      take: () => null,
      takeBytes: () => null,
      takeParsed: () => {
        throw new Error("The shared answer 7 could not be read");
      },
    });
    await expect(invokeCommand("get_node", { id: 1 })).rejects.toBe("The shared answer 7 could not be read");
  });

  it.each([
    ["never comes", { take: () => null, takeBytes: () => null, takeParsed: () => null }, "The shared answer 7 never arrived"],
    ["has no extension to come from", undefined, "The page cannot take a shared answer: its extension is not loaded"],
  ])("rejects when a shared answer %s", async (_, extension, expected) => {
    vi.useFakeTimers();
    try {
      nativeBridge(async () => ({ shared: "7" }));
      vi.stubGlobal("__corvantaShared", extension);
      const answer = invokeCommand("export_project_bundle", { projectId: 1 });
      const settled = expect(answer).rejects.toBe(expected);
      await vi.runAllTimersAsync();
      await settled;
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    ["the command's error", () => Promise.reject(new Error("Project not found")), "Project not found"],
    [
      "a refused fetch of a large answer",
      async () => ({ fetch: "/__bridge/answer?id=gone" }),
      "no such answer: it was claimed already or has expired",
    ],
  ])("rejects with %s as text", async (_, reply, expected) => {
    nativeBridge(reply);
    vi.stubGlobal("fetch", async () => new Response(expected, { status: 404 }));
    await expect(invokeCommand("list_nodes", { projectId: 1 })).rejects.toBe(expected);
  });
});

describe("utf8Chunks", () => {
  it.each([
    ["ASCII across chunk ends", ["abcdefg", "hij", "", "klmnopqrstu"], 4],
    ["characters of two, three and four bytes at chunk ends", ["aé", "€", "😀b", "ü€😀"], 5],
    ["one text far longer than a chunk", ["ab€".repeat(50)], 7],
  ])("cuts %s into full chunks, never inside a character", (_, texts, size) => {
    const chunks = [...utf8Chunks(texts, size)];
    const joined = new Uint8Array(chunks.reduce((n, chunk) => n + chunk.length, 0));
    chunks.reduce((at, chunk) => (joined.set(chunk, at), at + chunk.length), 0);
    expect(new TextDecoder().decode(joined)).toBe(texts.join(""));
    for (const chunk of chunks) {
      expect(chunk.length).toBeLessThanOrEqual(size);
      // A chunk decodes on its own: no character is split between two.
      expect(new TextDecoder("utf-8", { fatal: true }).decode(chunk)).toBeTypeOf("string");
    }
    // Every chunk but the last is as full as a whole next character allows.
    for (const chunk of chunks.slice(0, -1)) expect(chunk.length).toBeGreaterThan(size - 4);
  });
});

describe("writeTextPieces", () => {
  it("writes the texts as one file, chunk by chunk, reading them only as it sends", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    let made = 0;
    function* texts() {
      for (let i = 0; i < 3; i++) {
        made++;
        yield "x".repeat(WRITE_CHUNK_BYTES);
      }
    }
    const write = writeTextPieces("/tmp/out.txt", texts());
    await settle();
    // The first chunk is held until the second is known, so that the last goes out marked.
    expect(made).toBe(2);
    for (let chunk = 0; chunk < 3; chunk++) {
      await settle();
      sent[chunk].answer();
    }
    await write;
    expect(sent.map((c) => [c.offset, c.bytes.length, c.last])).toEqual([
      [0, WRITE_CHUNK_BYTES, false],
      [WRITE_CHUNK_BYTES, WRITE_CHUNK_BYTES, false],
      [2 * WRITE_CHUNK_BYTES, WRITE_CHUNK_BYTES, true],
    ]);
  }, LARGE_WRITE_TIMEOUT_MS);

  it("creates an empty file from no text", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const write = writeTextPieces("/tmp/empty.txt", ["", ""]);
    await settle();
    sent[0].answer();
    await write;
    expect(sent.map((c) => [c.offset, c.bytes.length, c.last])).toEqual([[0, 0, true]]);
  });
});
