import { afterEach, describe, expect, it } from "vitest";
import { decodeBase64, encodeBase64 } from "./base64";

const sample = (length: number) => Uint8Array.from({ length }, (_, i) => (i * 37 + (i >> 8)) & 255);
const native = Uint8Array as unknown as { fromBase64?: unknown };
const nativeProto = Uint8Array.prototype as unknown as { toBase64?: unknown };

describe("base64", () => {
  afterEach(() => {
    delete native.fromBase64;
    delete nativeProto.toBase64;
  });

  it.each([0, 1, 2, 3, 4, 0x8000 + 1, 100_000])("gives back %i bytes unchanged", (length) => {
    const bytes = sample(length);
    const text = encodeBase64(bytes);
    expect(text.length).toBe(Math.ceil(length / 3) * 4);
    expect(decodeBase64(text)).toEqual(bytes);
  });

  it("writes the standard alphabet with padding", () => {
    expect(encodeBase64(new TextEncoder().encode("any carnal pleas"))).toBe("YW55IGNhcm5hbCBwbGVhcw==");
  });

  it("hands the work to the engine's own encoder and decoder when it has them", () => {
    nativeProto.toBase64 = function (this: Uint8Array) {
      return `native:${this.length}`;
    };
    native.fromBase64 = (text: string) => Uint8Array.of(text.length);
    expect(encodeBase64(sample(5))).toBe("native:5");
    expect(decodeBase64("abcd")).toEqual(Uint8Array.of(4));
  });
});
