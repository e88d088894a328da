import { describe, expect, it } from "vitest";
import { captureLayout, svgWrapping } from "./captureBox";

describe("capture box", () => {
  it("always contains the origin and at least one card", () => {
    expect(captureLayout([], 2, 40)).toEqual({ minX: 0, minY: 0, width: 480, height: 240, stageX: 40, stageY: 40 });
    expect(captureLayout([{ posX: 500, posY: 300 }], 1, 60)).toMatchObject({ minX: 0, minY: 0, width: 820, height: 500 });
  });

  it("moves the stage so that the leftmost and topmost card lies at the padding", () => {
    expect(captureLayout([{ posX: -100, posY: -50 }, { posX: 300, posY: 0 }], 2, 40)).toEqual({
      minX: -100,
      minY: -50,
      width: 600 * 2 + 80,
      height: 130 * 2 + 80,
      stageX: 40 + 200,
      stageY: 40 + 100,
    });
  });

  it("wraps the picture in an SVG document of the same size", () => {
    const svg = svgWrapping("data:image/png;base64,AAA", 30, 20);
    const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
    const root = doc.documentElement;
    expect(root.namespaceURI).toBe("http://www.w3.org/2000/svg");
    expect(root.getAttribute("viewBox")).toBe("0 0 30 20");
    expect(root.children).toHaveLength(1);
    expect(root.children[0].getAttribute("href")).toBe("data:image/png;base64,AAA");
  });
});
