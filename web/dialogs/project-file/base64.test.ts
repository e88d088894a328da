import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { base64ToBytes, isBase64 } from "./base64";

const bytesOf = (text: string) => Array.from(new TextEncoder().encode(text));

// A valid text of more than one checked slice: the sliced checks must add up to the whole.
const longValid = btoa("x".repeat(900_000) + "ab");
const longCases: Array<[string, string, boolean]> = [
  ["a long text padded at its end", longValid, true],
  ["padding where a slice ends", `${btoa("x".repeat(786_431))}${longValid}`, false],
  ["a bad character in a later slice", `${longValid.slice(0, 1_100_000)}*${longValid.slice(1_100_001)}`, false],
  ["a line break in a later slice", `${longValid.slice(0, 1_100_000)}\n${longValid.slice(1_100_001)}`, false],
];

// The engine's decoder, where the page has one, and the expression otherwise must agree;
// the tests' engine has none, so a standard one is put in its place for the first run.
describe.each([
  ["with the engine's decoder", true],
  ["with the expression", false],
])("base64ToBytes %s", (_, withDecoder) => {
  if (withDecoder) {
    beforeAll(async () => {
      // @ts-expect-error: the polyfill ships no types.
      await import("core-js/actual/typed-array/set-from-base64");
      expect(typeof (Uint8Array.prototype as { setFromBase64?: unknown }).setFromBase64).toBe("function");
    });
    afterAll(() => {
      delete (Uint8Array.prototype as { setFromBase64?: unknown }).setFromBase64;
    });
  }

  it.each([
    ["", []],
    ["YQ==", bytesOf("a")],
    ["YWI=", bytesOf("ab")],
    ["YWJj", bytesOf("abc")],
    ["8J+Ygw==", bytesOf("😃")],
    ["AP8A/w==", [0, 255, 0, 255]],
    ["+/+/", [0xfb, 0xff, 0xbf]],
    // Bits past the last byte are not looked at.
    ["YR==", [0x61]],
  ])("decodes %j", (text, bytes) => {
    expect(isBase64(text)).toBe(true);
    expect(Array.from(base64ToBytes(text))).toEqual(bytes);
  });

  it("decodes every byte value as the encoder wrote it", () => {
    const all = Uint8Array.from({ length: 256 }, (_, index) => index);
    const encoded = btoa(String.fromCharCode(...all));
    expect(Array.from(base64ToBytes(encoded))).toEqual(Array.from(all));
  });

  it.each([
    "YQ", "YQ=", "Y===", "====", "YQ==YQ==", "Y Q==", "YQ==\n",
    // White space in texts of whole groups, which the engine's decoder would skip.
    "YWJj    ", "\tYWJ", "YQ\r\n", "YW\fJ", "YWJjYW\nJ", "-_8=", "YW*j", "ÿÿÿÿ",
    "YQ=A", "YW=j", "=YWJ",
  ])("refuses %j", (text) => {
    expect(isBase64(text)).toBe(false);
    expect(() => base64ToBytes(text)).toThrow("Invalid base64 content");
  });

  it.each(longCases)("checks %s", (_, text, valid) => {
    expect(isBase64(text)).toBe(valid);
  });
});
