// Makes the scene graph in a drawing worker draw on off-screen canvases, including the one
// it measures text on. Fonts reach a canvas only when text is drawn or measured, and
// measurements are cached by font and text: thousands of cards share a few fonts and many
// of their texts (types, folders, cut names), and every font set would be parsed anew.
// Only for workers; the page's canvases are left alone.

import Konva from "konva/lib/Core";

type Context = OffscreenCanvasRenderingContext2D;

const FONT = Object.getOwnPropertyDescriptor(OffscreenCanvasRenderingContext2D.prototype, "font")!;

const WIDTH = Object.getOwnPropertyDescriptor(OffscreenCanvas.prototype, "width")!;
const HEIGHT = Object.getOwnPropertyDescriptor(OffscreenCanvas.prototype, "height")!;

/**
 * Keeps the context's font as text and hands it to the canvas only when text is drawn or a
 * measurement is not cached yet. Save and restore keep both in step with the canvas's own,
 * and so does a new size, which sets the canvas's state back to its defaults.
 */
function lazyFont(canvas: OffscreenCanvas, context: Context): void {
  const measured = new Map<string, TextMetrics>();
  const initial = FONT.get!.call(context) as string;
  let font = initial;
  let applied = font;
  const saved: [string, string][] = [];
  for (const [name, size] of [
    ["width", WIDTH],
    ["height", HEIGHT],
  ] as const) {
    Object.defineProperty(canvas, name, {
      get: () => size.get!.call(canvas),
      set: (value: number) => {
        size.set!.call(canvas, value);
        font = initial;
        applied = initial;
        saved.length = 0;
      },
    });
  }
  const apply = () => {
    if (applied === font) return;
    FONT.set!.call(context, font);
    applied = font;
  };
  const { measureText, fillText, strokeText, save, restore } = context;
  Object.defineProperty(context, "font", {
    get: () => font,
    set: (value: string) => {
      font = value;
    },
  });
  context.save = () => {
    saved.push([font, applied]);
    save.call(context);
  };
  context.restore = () => {
    const state = saved.pop();
    if (state) [font, applied] = state;
    restore.call(context);
  };
  context.measureText = (text: string) => {
    const key = `${font}\u0000${text}`;
    let metrics = measured.get(key);
    if (!metrics) {
      apply();
      metrics = measureText.call(context, text);
      measured.set(key, metrics);
    }
    return metrics;
  };
  context.fillText = (...args: Parameters<Context["fillText"]>) => {
    apply();
    fillText.apply(context, args);
  };
  context.strokeText = (...args: Parameters<Context["strokeText"]>) => {
    apply();
    strokeText.apply(context, args);
  };
}

let installed = false;

export function useOffscreenCanvases(): void {
  if (installed) return;
  installed = true;
  Konva.Util.createCanvasElement = () => {
    const canvas = new OffscreenCanvas(1, 1);
    const getContext = canvas.getContext.bind(canvas) as (type: string, options?: unknown) => unknown;
    let wrapped: Context | null = null;
    const element = canvas as unknown as { style: Record<string, string>; getContext(type: string, options?: unknown): unknown };
    element.style = {};
    element.getContext = (type, options) => {
      const context = getContext(type, options);
      if (type === "2d" && context && context !== wrapped) {
        wrapped = context as Context;
        lazyFont(canvas, wrapped);
      }
      return context;
    };
    return canvas as unknown as HTMLCanvasElement;
  };
}
