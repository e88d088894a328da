import { describe, expect, it } from "vitest";
import { base64ToBytes, isBase64 } from "./base64";

const bytesOf = (text: string) => Array.from(new TextEncoder().encode(text));

describe("base64ToBytes", () => {
  it.each([
    ["", []],
    ["YQ==", bytesOf("a")],
    ["YWI=", bytesOf("ab")],
    ["YWJj", bytesOf("abc")],
    ["8J+Ygw==", bytesOf("😃")],
    ["AP8A/w==", [0, 255, 0, 255]],
    ["+/+/", [0xfb, 0xff, 0xbf]],
  ])("decodes %j", (text, bytes) => {
    expect(isBase64(text)).toBe(true);
    expect(Array.from(base64ToBytes(text))).toEqual(bytes);
  });

  it("decodes every byte value as the encoder wrote it", () => {
    const all = Uint8Array.from({ length: 256 }, (_, index) => index);
    const encoded = btoa(String.fromCharCode(...all));
    expect(Array.from(base64ToBytes(encoded))).toEqual(Array.from(all));
  });

  it.each(["YQ", "YQ=", "Y===", "====", "YQ==YQ==", "Y Q==", "YQ==\n", "-_8=", "YW*j", "ÿÿÿÿ"])(
    "refuses %j",
    (text) => {
      expect(isBase64(text)).toBe(false);
      expect(() => base64ToBytes(text)).toThrow("Invalid base64 content");
    },
  );
});
