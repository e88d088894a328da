// The dashed arrow shown while a relationship is dragged out of a card's anchor. It never
// listens to the pointer, so the release lands on the card below.

import { Arrow } from "./konvaElements";
import type { Point } from "./model";

export interface TemporaryArrowProps {
  start: Point;
  end: Point;
  bidirectional: boolean;
  thickness: number;
}

export function TemporaryArrow({ start, end, bidirectional, thickness }: TemporaryArrowProps) {
  return (
    <Arrow
      points={[start.x, start.y, end.x, end.y]}
      stroke="#3b82f6"
      fill="#3b82f6"
      strokeWidth={thickness}
      dash={[5, 5]}
      pointerAtBeginning={bidirectional}
      listening={false}
    />
  );
}
