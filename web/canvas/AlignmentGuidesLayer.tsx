// The dashed alignment guides while a card is dragged. Its guides come from a live value
// that the drag sets on each move, so only this layer renders per move; the layer exists
// only while the switch is on and a guide is set. It never takes pointer events and never
// moves a card.

import { memo } from "react";
import { Layer, Line } from "./konvaElements";
import { useLiveValue, type LiveValue } from "./liveValue";
import { GUIDE, guideLines, hasGuide, type Guides, type Rect } from "./model";

export interface AlignmentGuidesLayerProps {
  enabled: boolean;
  guides: LiveValue<Guides>;
  /** The visible map area, which the lines cross and reach past. */
  area: Rect;
}

const DASH = [...GUIDE.dash];

export const AlignmentGuidesLayer = memo(function AlignmentGuidesLayer({ enabled, guides, area }: AlignmentGuidesLayerProps) {
  const current = useLiveValue(guides);
  if (!enabled || !hasGuide(current)) return null;
  return (
    <Layer name="alignment-guides" listening={false}>
      {guideLines(current, area).map((line) => (
        <Line
          key={line.direction}
          name={`alignment-guide-${line.direction}`}
          points={line.points}
          stroke={GUIDE.stroke}
          strokeWidth={GUIDE.strokeWidth}
          dash={DASH}
          opacity={GUIDE.opacity}
          perfectDrawEnabled={false}
          listening={false}
        />
      ))}
    </Layer>
  );
});
