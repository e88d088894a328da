// The size of an arrow's label as the drawing workers will draw it, measured with the same
// text class on the page, so that a capture can frame labels that stand out past the cards.
// It measures only; nothing it makes is ever drawn.

import { Text } from "konva/lib/shapes/Text";
import { arrowLabelText } from "../parts";

export type LabelMeasure = (text: string, fontSize: number) => { width: number; height: number };

let probe: Text | null = null;
const sizes = new Map<string, { width: number; height: number }>();

export const measureLabel: LabelMeasure = (text, fontSize) => {
  const key = `${fontSize}\u0000${text}`;
  let size = sizes.get(key);
  if (!size) {
    probe ??= new Text();
    probe.setAttrs(arrowLabelText(text, fontSize));
    size = { width: probe.width(), height: probe.height() };
    sizes.set(key, size);
  }
  return size;
};
