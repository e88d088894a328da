// Shares text layouts among the texts a drawing worker builds. Laying out a text measures
// it, and a text cut with an ellipsis is measured again for every character it loses;
// thousands of cards carry the same type, folder and icon texts. A layout depends only on
// the text's own attributes, not on where it stands, so texts alike but for their position
// get the layout of the first of them. Only for workers: on screen a text's attributes
// change in place while it is edited or dragged.

import { Text } from "konva/lib/shapes/Text";

type LaidOut = Text & { _baselineShift: number };

interface Layout {
  textArr: Text["textArr"];
  textWidth: number;
  textHeight: number;
  baselineShift: number;
}

/** The attributes that place a text and do not change how its lines are cut. */
const PLACE = new Set(["x", "y"]);

let installed = false;

export function shareTextLayouts(): void {
  if (installed) return;
  installed = true;
  const prototype = Text.prototype as unknown as { _setTextData(this: LaidOut): void };
  const layOut = prototype._setTextData;
  const layouts = new Map<string, Layout>();
  prototype._setTextData = function (this: LaidOut) {
    const attrs = this.getAttrs() as Record<string, unknown>;
    // A text drawn by a function of its own is laid out for it: never shared.
    if (typeof attrs.charRenderFunc === "function") return layOut.call(this);
    const key = JSON.stringify(Object.keys(attrs).filter((name) => !PLACE.has(name)).sort().map((name) => [name, attrs[name]]));
    const known = layouts.get(key);
    if (known) {
      this.textArr = known.textArr;
      this.textWidth = known.textWidth;
      this.textHeight = known.textHeight;
      this._baselineShift = known.baselineShift;
      return;
    }
    layOut.call(this);
    layouts.set(key, { textArr: this.textArr, textWidth: this.textWidth, textHeight: this.textHeight, baselineShift: this._baselineShift });
  };
}
